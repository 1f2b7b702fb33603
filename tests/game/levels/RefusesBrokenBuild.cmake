# Runs the levels tool on one broken set of reference builds: it must fail and say why.
#   cmake -DTOOL=<qv_levels_tool> -DLEVELS=<dir> -DCATALOGUE=<blocks.json> -DOUT=<dir> -DEXPECT=<regex> -P ...
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${TOOL}" --levels "${LEVELS}" --catalogue "${CATALOGUE}" --out "${OUT}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the tool accepted ${LEVELS}:\n${out}${err}")
endif()
if(NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "the tool refused ${LEVELS} without saying \"${EXPECT}\":\n${err}")
endif()
if(EXISTS "${OUT}/Resources/Config/LevelConfig.csv")
  message(FATAL_ERROR "the tool wrote a level list from a broken set")
endif()
