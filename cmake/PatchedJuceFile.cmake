# A private copy of one file of the JUCE modules with patches applied, for mends that Debian's JUCE
# lacks, so that everything else keeps coming from the system's modules unchanged.
#
#   ekkora_patch_juce_file(<root variable> <file under the modules folder> <patch file>...)
#
# The copy lands at <root>/<file under the modules folder>, so putting <root> first on one target's
# include path replaces a header for that target alone. The copy is made when CMake configures and
# again whenever a patch or the original changes; a patch that no longer applies stops the
# configuration instead of letting the stock file build.
function(ekkora_patch_juce_file root_var relative_path)
    find_program(EKKORA_PATCH_PROGRAM patch REQUIRED)
    get_target_property(modules juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    get_filename_component(base_name "${relative_path}" NAME_WE)

    set(original "${modules}/${relative_path}")
    set(root "${CMAKE_BINARY_DIR}/juce-patched/${base_name}")
    set(copy "${root}/${relative_path}")
    get_filename_component(folder "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${original}" "${copy}.new")

    foreach(patch_file IN LISTS ARGN)
        execute_process(
            COMMAND "${EKKORA_PATCH_PROGRAM}" --batch --forward --silent --no-backup-if-mismatch
                    -o "${copy}.next" "${copy}.new" "${patch_file}"
            RESULT_VARIABLE failed
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if(failed)
            message(FATAL_ERROR "${patch_file} does not apply to ${original}:\n${output}")
        endif()

        file(RENAME "${copy}.next" "${copy}.new")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}")
    endforeach()

    # Left untouched when nothing changed, so configuring again rebuilds nothing.
    file(COPY_FILE "${copy}.new" "${copy}" ONLY_IF_DIFFERENT)
    file(REMOVE "${copy}.new")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")
    set(${root_var} "${root}" PARENT_SCOPE)
endfunction()
