# The captions' font where the system has no Arial: Liberation Sans Bold, its metric twin, built
# in as the recordings are, from the installed package (licence: resources/fonts/LICENSES/).
set(TALLYO_BUILT_IN_FONT /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
    CACHE FILEPATH "Liberation Sans Bold (fonts-liberation2), built into the program")
if(NOT EXISTS ${TALLYO_BUILT_IN_FONT})
  message(FATAL_ERROR "${TALLYO_BUILT_IN_FONT} is missing: install fonts-liberation2 (tools/install-deps)")
endif()
