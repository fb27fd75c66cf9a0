# The licence of Tallyo_47's own code, in one place for everything that states it: an SPDX
# expression for the AppStream metadata and the Debian copyright file, the sentence people read in
# the packages, and LICENSE, whose text the copyright file carries and the zip ships.
set(TALLYO_LICENCE_SPDX "MIT")
set(TALLYO_LICENCE_TEXT "Tallyo_47's own code is under the MIT licence.")
set(TALLYO_LICENCE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${TALLYO_LICENCE_FILE} TALLYO_LICENCE_FULL_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TALLYO_LICENCE_FILE})
