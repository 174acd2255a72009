#pragma once

namespace rt {
struct DataObject;
}

// The free-form record of the runtime-error window: the error's number, message, window or
// menu, object, event and line, and the date and time it is shown. Its rows come from the window.
rt::DataObject d_system_error();
