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
  ui_site_plan_test.cpp
  ui_site_byplan_test.cpp
  ui_journal_test.cpp
  ui_usability_test.cpp
  ui_address_test.cpp
  ui_findable_test.cpp
  ui_help_test.cpp
)
target_link_libraries(ui_test PRIVATE zelui zelsim Qt6::Test Qt6::Widgets)
target_compile_definitions(ui_test PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>" ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(ui_test zelctl zel-sim)

# Nothing cut off, at each common scale and in each language: one program, run for each. Up to
# 150 % the offscreen platform has a 1366 x 768 laptop screen, which the windows must fit.
add_executable(ui_fit_test GuiTestMain.cpp WindowDriver.cpp ui_fit_test.cpp)
target_link_libraries(ui_fit_test PRIVATE zelui zelsim Qt6::Test Qt6::Widgets GTest::gtest)
set(zel_laptop_screen ${CMAKE_CURRENT_SOURCE_DIR}/data/screen-1366x768.json)
foreach(scale 1 1.25 1.5 2)
  if(scale STREQUAL "2")
    set(zel_fit_platform "QT_QPA_PLATFORM=offscreen")
  else()
    set(zel_fit_platform "QT_QPA_PLATFORM=offscreen:configfile=${zel_laptop_screen};ZEL_FIT_SCREEN=1366x768")
  endif()
  foreach(lang en de fr es)
    add_test(NAME ui_fit_scale${scale}_${lang} COMMAND ui_fit_test)
    set_tests_properties(ui_fit_scale${scale}_${lang} PROPERTIES TIMEOUT 120
      ENVIRONMENT "QT_SCALE_FACTOR=${scale};${zel_fit_platform};LANG=en_US.UTF-8;LANGUAGE=${lang};LC_ALL=;LC_MESSAGES=")
  endforeach()
endforeach()

# Not a test: makes the manual's pictures of both windows (scripts/screenshots runs it).
add_executable(doc_screenshots doc_screenshots.cpp doc_screenshots_plan.cpp)
target_link_libraries(doc_screenshots PRIVATE zelui zelsim)
target_compile_definitions(doc_screenshots PRIVATE ZEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
