#pragma once

#include "runtime/datastore/dataobject.h"

// The two lists of the sort dialog, external (rows come from its scripts): each row a column of
// the grid being sorted, with its caption, its name and its direction letter.
// d_sortselect shows the caption and the direction as a check box ticked for "A";
// d_sortsource shows the caption only.
rt::DataObject d_sortselect();
rt::DataObject d_sortsource();
