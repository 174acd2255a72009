#pragma once

#include <QString>

#include <functional>

// Another user changed or removed the record after this window read it: the save's UPDATE or
// DELETE found the row no longer as read, and nothing was written. Every window tells the clerk
// the same, here.

// Whether a database error's text (a grid's dberror, or sqlca's sqlerrtext after the refused
// Update) is that refusal.
bool isEditConflict(const QString &sqlerrtext);

// What happened and the ways on, as the question below asks it.
inline const QString kEditConflictText = QStringLiteral(
    "Otro usuario modificó o borró este registro después de que usted lo abrió, por eso sus cambios no se "
    "grabaron.\n\n"
    "¿Desea leer el registro de nuevo? Verá lo que está grabado ahora y deberá escribir otra vez sus cambios.\n\n"
    "Si responde No, lo que escribió queda en pantalla para que pueda copiarlo; para grabar, lea el registro "
    "de nuevo.");

// "Error de grabacion" with the text above, Yes and No, No preselected; `reread` runs only when
// the clerk agrees to read the record again, dropping what they typed. Call it once the failed
// save is undone.
void offerRereadAfterEditConflict(const std::function<void()> &reread);
