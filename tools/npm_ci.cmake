# Installs the front end's dependencies with `npm ci` unless node_modules already matches the lock
# file (npm keeps its own copy of the lock as node_modules/.package-lock.json, rewritten on every
# install). Run with -DFRONTEND=<frontend folder> -DNPM=<npm>.
set(lock "${FRONTEND}/package-lock.json")
set(installed "${FRONTEND}/node_modules/.package-lock.json")
if(EXISTS "${installed}" AND NOT "${lock}" IS_NEWER_THAN "${installed}")
  return()
endif()
message(STATUS "npm ci (${FRONTEND})")
execute_process(COMMAND "${NPM}" ci --no-audit --no-fund WORKING_DIRECTORY "${FRONTEND}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "npm ci failed in ${FRONTEND}")
endif()
