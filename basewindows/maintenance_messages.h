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
// The text of "Error de grabacion" when a form's save has no detail row left.
inline const QString kNoDetailText = QStringLiteral("Debe especificar por lo menos un detalle");
// The text of "Error de grabacion" when a form's detail rows were refused.
inline const QString kDetailSaveErrorText
    = QStringLiteral("La aplicación ha encontrado un error al grabar el detalle ");
