# A library made of every .cpp/.h directly inside the given folders, so adding a file
# needs no build edit. Sub-folders are not globbed.
function(intl_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;DEPENDS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB found CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources)
        # an empty shell until its windows land
        set(stub ${CMAKE_BINARY_DIR}/${name}_empty.cpp)
        # written once: rewriting it at every configure would relink everything each time
        if(NOT EXISTS ${stub})
            file(WRITE ${stub} "// ${name}: nothing yet\n")
        endif()
        list(APPEND sources ${stub})
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# One GoogleTest executable per test folder; every .cpp inside is part of it.
function(intl_test_folder name)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE testsupport ${ARG_DEPENDS})
    gtest_discover_tests(test_${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
