# The licence of Tallyo_47's own code. None is stated anywhere yet, so these two lines are
# placeholders and the one place to state it: an SPDX expression for the AppStream metadata and the
# Debian copyright file, and the sentence people read in the packages.
set(TALLYO_LICENCE_SPDX "LicenseRef-not-yet-chosen")
set(TALLYO_LICENCE_TEXT "No licence has been stated for Tallyo_47's own code yet.")
