#pragma once

namespace rt {

// Loads the toolkit's own translations into the program's language (the print, page set-up and
// file dialogs, the standard buttons), once. False when the translation files are not installed:
// those dialogs then stay in English.
bool installToolkitTranslations();

} // namespace rt
