# The simulated reader: its parts, and the real client against it.
zel_test(sim_test sim_test.cpp TestMain.cpp)
target_link_libraries(sim_test PRIVATE zelsim)

zel_test(protocol_sim_test protocol_sim_test.cpp TestMain.cpp)
target_link_libraries(protocol_sim_test PRIVATE zelsim)
target_compile_definitions(protocol_sim_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(protocol_sim_test zel-sim)

zel_test(fault_matrix_test fault_matrix_test.cpp TestMain.cpp)
target_link_libraries(fault_matrix_test PRIVATE zelsim)

zel_test(sim_tcp_test sim_tcp_test.cpp TestMain.cpp)
target_link_libraries(sim_tcp_test PRIVATE zelsim)
target_compile_definitions(sim_tcp_test PRIVATE ZEL_SIM_PATH="$<TARGET_FILE:zel-sim>")
add_dependencies(sim_tcp_test zel-sim)
