# The schema steps of the main database this build is made with (db/main/upgrades/NNN_what.sql,
# the files scripts/db-build applies), written into a header of `target` as their numbers: the
# login refuses a database that lacks any of them, or records a step not among them. The folder
# is looked at again at every build, so a step added to it counts at once.
function(intl_schema_steps target)
    file(GLOB steps CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/db/main/upgrades/[0-9]*.sql)
    set(numbers)
    foreach(step IN LISTS steps)
        get_filename_component(file ${step} NAME)
        string(REGEX MATCH "^[0-9]+" digits ${file})
        math(EXPR number "${digits}")   # leading zeros read as decimal
        list(APPEND numbers ${number})
    endforeach()
    list(SORT numbers COMPARE NATURAL)
    list(JOIN numbers ", " schema_steps)
    set(generated ${CMAKE_BINARY_DIR}/generated)
    # rewritten only when the steps change, so a build without a new step recompiles nothing
    file(CONFIGURE OUTPUT ${generated}/startup/schema_steps_built.h @ONLY CONTENT [=[
#pragma once

// Written by the build (cmake/SchemaSteps.cmake): the numbers of the main database's schema steps
// under db/main/upgrades this program was built with.

#include <array>

inline constexpr std::array kSchemaStepsBuiltWith{@schema_steps@};
]=])
    target_include_directories(${target} PUBLIC ${generated})
endfunction()
