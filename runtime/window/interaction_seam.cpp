/*
 * Holds the one process-wide seam pointer, null until a seam is installed; it is borrowed and not
 * deleted here.
 */
#include "runtime/window/interaction_seam.h"

#include <utility>

namespace rt {

namespace {

InteractionSeam *&installedSeam()
{
    static InteractionSeam *seam = nullptr;
    return seam;
}

} // namespace

InteractionSeam *installInteractionSeam(InteractionSeam *seam)
{
    return std::exchange(installedSeam(), seam);
}

InteractionSeam *interactionSeam()
{
    return installedSeam();
}

} // namespace rt
