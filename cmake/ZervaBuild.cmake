# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(ZERVA_WERROR)
    add_compile_options(-Werror)
endif()
if(ZERVA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

# zerva_add_gtest(NAME SOURCES ... LIBS ... LABELS ...)
# One GoogleTest executable; every test case becomes a CTest test with the labels given.
function(zerva_add_gtest name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        TEST_LIST ${name}_TESTS)
    # Labels and time-out are set by a file CTest reads after the discovered list: handed
    # through gtest_discover_tests' PROPERTIES, a list of labels ("db;gui") loses all but
    # its first entry.
    set(props_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${props_file}"
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\" TIMEOUT 600)\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${props_file}")
endfunction()

# zerva_uses_presumario_samples(TARGET)
# A test that runs the pre-summary converter: where the converter is installed beside the
# host (CONVERTER_DIR), the sample PDFs (SAMPLES_DIR) and the expected texts (FIXTURES_DIR),
# built before the test; the whole-file helpers of tests/support.
function(zerva_uses_presumario_samples target)
    target_compile_definitions(${target} PRIVATE
        CONVERTER_DIR="${CMAKE_BINARY_DIR}/bin"
        SAMPLES_DIR="${CMAKE_BINARY_DIR}/share/presumario"
        FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures/presumario")
    add_dependencies(${target} Pdf2Txt presumario_sample_pdfs)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()
