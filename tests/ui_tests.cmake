# GUI tests: the real window on Qt's offscreen platform against the simulated reader bus.
zel_test(ui_test
  GuiTestMain.cpp
  WindowDriver.cpp
  ui_connection_test.cpp
  ui_search_test.cpp
  ui_operations_test.cpp
  ui_wait_test.cpp
  ui_widgets_test.cpp
  ui_safe_write_test.cpp
  ui_ports_test.cpp
  ui_traffic_test.cpp
  ui_checks_test.cpp
  ui_renumber_test.cpp
  ui_links_test.cpp
  ui_site_test.cpp
  ui_site_backup_test.cpp
  ui_site_buses_test.cpp
  ui_site_engine_test.cpp
  ui_site_watch_test.cpp
  ui_site_linecheck_test.cpp
  ui_site_editor_test.cpp
  ui_site_byplan_test.cpp
  ui_journal_test.cpp
  ui_usability_test.cpp
  ui_address_test.cpp
  ui_findable_test.cpp
)
target_link_libraries(ui_test PRIVATE zelui zelsim Qt6::Test Qt6::Widgets)
target_compile_definitions(ui_test PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(ui_test zelctl zel-sim)

# Nothing cut off, at scale 1 and at QT_SCALE_FACTOR=2: one program, run at each scale.
add_executable(ui_fit_test GuiTestMain.cpp WindowDriver.cpp ui_fit_test.cpp)
target_link_libraries(ui_fit_test PRIVATE zelui zelsim Qt6::Test Qt6::Widgets GTest::gtest)
foreach(scale 1 2)
  add_test(NAME ui_fit_scale${scale} COMMAND ui_fit_test)
  set_tests_properties(ui_fit_scale${scale} PROPERTIES TIMEOUT 120
                       ENVIRONMENT "QT_SCALE_FACTOR=${scale};QT_QPA_PLATFORM=offscreen")
endforeach()

# Not a test: makes the manual's pictures of both windows (scripts/screenshots runs it).
add_executable(doc_screenshots doc_screenshots.cpp)
target_link_libraries(doc_screenshots PRIVATE zelui zelsim)
