# Serial ports: discovery, diagnosis (also as an unprivileged user), watching, the COM choices.
add_executable(port_check port_check_main.cpp)
target_link_libraries(port_check PRIVATE zelports)

zel_test(ports_test ports_test.cpp TestMain.cpp)
target_link_libraries(ports_test PRIVATE zelports)
target_compile_definitions(ports_test PRIVATE PORT_CHECK_PATH="$<TARGET_FILE:port_check>")
add_dependencies(ports_test port_check)

# Holders of a port by identity, also across devpts instances (a mount namespace of its own).
zel_test(port_identity_test port_identity_test.cpp TestMain.cpp)
target_link_libraries(port_identity_test PRIVATE zelports)

# zelctl ports and doctor, as processes.
zel_test(cli_ports_test cli_ports_test.cpp TestMain.cpp)
target_compile_definitions(cli_ports_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>"
  ZELCTL_PATH="$<TARGET_FILE:zelctl>")
add_dependencies(cli_ports_test zel-sim zelctl)
