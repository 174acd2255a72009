#pragma once

#include <QString>

// The boxes the maintenance windows share, all with the stop icon.

// "Atencion" / "Esta seguro?" with OK and Cancel, Cancel preselected: true only for OK.
bool confirmDelete();
// "Atencion" / "Se ha producido un error durante la lectura de datos".
void showReadError();
// "Error de grabacion" with the text given.
void showSaveError(const QString &text);

inline const QString kSaveErrorText = QStringLiteral("La aplicación ha encontrado un error");
