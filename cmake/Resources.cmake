# What the program carries, in one list that both platforms build from: on Windows a resource
# script (cmake/ResourceScript.cmake), elsewhere an .incbin table (cmake/EmbedResources.cmake).
# Each entry is four items: <type> <name> <language> <file>. Types are resource script words
# (WAVE is a named type; ICON and RCDATA are the standard ones).

# Sets type, name, language and file to the entry of a resource list that starts at index.
macro(tallyo_resource_entry list index)
  list(SUBLIST ${list} ${index} 4 entry)
  list(GET entry 0 type)
  list(GET entry 1 name)
  list(GET entry 2 language)
  list(GET entry 3 file)
endmacro()

set(TALLYO_RESOURCE_LANGUAGE 1049)  # Russian

# The main window's stored form, made from the text form beside its unit.
set(TALLYO_FORM_BINARY ${CMAKE_BINARY_DIR}/resources/TFORM1.bin)
add_custom_command(OUTPUT ${TALLYO_FORM_BINARY}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/text_form_to_binary.py
          ${PROJECT_SOURCE_DIR}/app/Unit1.dfm ${TALLYO_FORM_BINARY}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/text_form_to_binary.py ${PROJECT_SOURCE_DIR}/app/Unit1.dfm
  COMMENT "Storing the main window's form")
add_custom_target(tallyo_stored_form DEPENDS ${TALLYO_FORM_BINARY})
set(recordings_dir ${PROJECT_SOURCE_DIR}/resources/recordings)

set(TALLYO_RESOURCES
  ICON MAINICON ${TALLYO_RESOURCE_LANGUAGE} ${PROJECT_SOURCE_DIR}/resources/tallyo47.ico
  RCDATA TFORM1 ${TALLYO_RESOURCE_LANGUAGE} ${TALLYO_FORM_BINARY})
foreach(index RANGE 0 111)
  list(APPEND TALLYO_RESOURCES WAVE NUM_${index} ${TALLYO_RESOURCE_LANGUAGE} ${recordings_dir}/NUM_${index}.wav)
endforeach()
foreach(greeting GOOD_MORN GOOD_NOON GOOD_EVEN GOOD_NIGT)
  list(APPEND TALLYO_RESOURCES WAVE ${greeting} ${TALLYO_RESOURCE_LANGUAGE} ${recordings_dir}/${greeting}.wav)
endforeach()
# Practice's praise and the words of its round's summary.
foreach(words PRAISE ALL_RIGHT RIGHT OF_TEN OF_NINE)
  list(APPEND TALLYO_RESOURCES WAVE ${words} ${TALLYO_RESOURCE_LANGUAGE} ${recordings_dir}/${words}.wav)
endforeach()
