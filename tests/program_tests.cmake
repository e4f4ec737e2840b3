# The programs as users start them: each reports the project's one version.
string(REPLACE "." "\\." zel_version_re "${PROJECT_VERSION}")

add_test(NAME ZelSimReportsTheProjectVersion COMMAND zel-sim --version)
set_tests_properties(ZelSimReportsTheProjectVersion PROPERTIES
  PASS_REGULAR_EXPRESSION "^zel-sim ${zel_version_re}\n$")

add_test(NAME ZelSetupReportsTheProjectVersion COMMAND zel-setup --version)
set_tests_properties(ZelSetupReportsTheProjectVersion PROPERTIES
  ENVIRONMENT QT_QPA_PLATFORM=offscreen
  # ctest reads stderr too, where Qt may note its runtime directory.
  PASS_REGULAR_EXPRESSION "(^|\n)zel-setup ${zel_version_re}\n$")

# Qt's own options are taken before the window's parser sees the rest.
add_test(NAME ZelSetupHelpTakesQtOptions COMMAND zel-setup -platform offscreen --help)
set_tests_properties(ZelSetupHelpTakesQtOptions PROPERTIES
  PASS_REGULAR_EXPRESSION "Usage: [^\n]*zel-setup \\[options\\]")

# Answered without a display: no window system is opened for them.
add_test(NAME ZelSetupAnswersVersionWithoutADisplay
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                 $<TARGET_FILE:zel-setup> --version)
set_tests_properties(ZelSetupAnswersVersionWithoutADisplay PROPERTIES
  PASS_REGULAR_EXPRESSION "(^|\n)zel-setup ${zel_version_re}\n$")
add_test(NAME ZelSetupAnswersHelpWithoutADisplay
         COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
                 $<TARGET_FILE:zel-setup> -style fusion --help)
set_tests_properties(ZelSetupAnswersHelpWithoutADisplay PROPERTIES
  PASS_REGULAR_EXPRESSION "Usage: [^\n]*zel-setup \\[options\\]")

# Every folder includes only from the folders below it.
add_test(NAME EachFolderIncludesOnlyFromTheFoldersBelowIt
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers_test.sh ${PROJECT_SOURCE_DIR})

# zelctl's bash completion is kept beside the packaging; it must know every setting.
add_test(NAME ZelctlCompletionOffersCommandsOptionsAndSettings
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/completion_test.sh
                 ${PROJECT_SOURCE_DIR}/data/completion/zelctl
                 ${PROJECT_SOURCE_DIR}/protocol/ParamTable.h)

add_test(NAME ZelctlReportsTheProjectVersion COMMAND zelctl --version)
set_tests_properties(ZelctlReportsTheProjectVersion PROPERTIES
  PASS_REGULAR_EXPRESSION "^zelctl ${zel_version_re}\n$")

# The manual names only files, controls and options that exist.
add_test(NAME TheManualNamesOnlyFilesControlsAndOptionsThatExist
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/docs_test.sh ${PROJECT_SOURCE_DIR}
                 $<TARGET_FILE:zelctl> $<TARGET_FILE:zel-sim>)

# Every translation is complete for the sources and keeps the placeholders of its texts.
add_test(NAME EveryTranslationIsCompleteAndKeepsItsPlaceholders
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/translations_test.sh ${PROJECT_SOURCE_DIR})
