# The robot: plays every scene of the build list headless, pressing everything a player can,
# and fails on what a player would meet (docs/screens.md). One test per scene, so that the
# scenes run in parallel, then one that merges their graphs and compares them with the table.
file(GLOB ROBOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/robot/*.cpp)
list(FILTER ROBOT_SOURCES EXCLUDE REGEX ".*/main\\.cpp$")
# Its explorer and report, shared with its own tests (tests/robot).
add_library(zolbar_robot_core OBJECT ${ROBOT_SOURCES})
target_link_libraries(zolbar_robot_core PUBLIC zolbar_app)
target_include_directories(zolbar_robot_core PUBLIC ${CMAKE_SOURCE_DIR}/tools)
add_executable(zolbar_robot ${CMAKE_SOURCE_DIR}/tools/robot/main.cpp)
target_link_libraries(zolbar_robot PRIVATE zolbar_robot_core ${ZOLBAR_OBJECTS} CLI11::CLI11)
target_link_libraries(zolbar_tests PRIVATE zolbar_robot_core)

set(ROBOT_DATA ${CMAKE_SOURCE_DIR}/tests/robot)
set(ROBOT_OUT ${CMAKE_BINARY_DIR}/robot)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/build.json)
file(READ ${CMAKE_SOURCE_DIR}/assets/scenes/build.json ROBOT_BUILD_LIST)
string(JSON ROBOT_SCENE_COUNT LENGTH "${ROBOT_BUILD_LIST}" scenes)
math(EXPR ROBOT_LAST "${ROBOT_SCENE_COUNT} - 1")
set(ROBOT_TESTS)
foreach(index RANGE ${ROBOT_LAST})
  string(JSON file GET "${ROBOT_BUILD_LIST}" scenes ${index})
  get_filename_component(name ${file} NAME)
  string(REGEX REPLACE "\\..*$" "" name ${name})
  # Under the sanitizers a walk runs ten times slower: they walk the menus and one level of
  # each kind, which is what they can find faults in that the other levels do not add.
  if(ZOLBAR_SANITIZE AND name MATCHES "^Level[0-9]+$" AND NOT name MATCHES "^Level(1|10)$")
    continue()
  endif()
  add_test(NAME robot.${name}
    COMMAND zolbar_robot explore ${index} --data ${ROBOT_DATA} --out ${ROBOT_OUT}/${name}.json
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(robot.${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 120)
  list(APPEND ROBOT_TESTS robot.${name})
endforeach()
if(ZOLBAR_SANITIZE)
  return()  # the graph is only whole with every level walked
endif()
add_test(NAME robot.screens
  COMMAND zolbar_robot report --data ${ROBOT_DATA} --in ${ROBOT_OUT} --dot ${ROBOT_OUT}/screens.dot
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(robot.screens PROPERTIES DEPENDS "${ROBOT_TESTS}")
