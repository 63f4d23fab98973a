# DET4_SOURCE_DATE_EPOCH: the one time stamp that the build and the packages
# record, so that two builds of a commit are the same byte for byte. It is
# SOURCE_DATE_EPOCH where that is set (the reproducible-builds convention),
# else the time of the commit being built; a tree without its history and
# without SOURCE_DATE_EPOCH records the time of the build.
# DET4_NO_SOURCE_DATE_EPOCH: where there is no such time stamp, why, and what
# would give one.
# DET4_EPOCH_FROM_COMMIT: whether the time stamp is the commit's, which
# cpack reads again (CPackTimeStamp.cmake).
# DET4_GIT_CHECKOUT: whether the source is a git checkout of det4's own.
# DET4_GIT_REFUSES: where git will not read the checkout that the source
# is (one of another user's, which git's ownership check keeps it out of),
# what git says.
# The git commands are plumbing, whose output no setting of the user's
# changes.

include(${CMAKE_CURRENT_LIST_DIR}/GitCommitTime.cmake)
set(DET4_GIT_CHECKOUT OFF)
set(DET4_GIT_REFUSES "")
set(DET4_EPOCH_FROM_COMMIT OFF)
find_package(Git QUIET)
if(GIT_FOUND)
	set(git ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR})
	# Only det4's own history counts: a tree unpacked inside another work
	# tree is not a commit of det4's. git's words in English, as the
	# build's are.
	execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${git} rev-parse --show-toplevel
		OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE error)
	if(top)
		file(REAL_PATH "${top}" top)
		file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
		if(top STREQUAL source)
			set(DET4_GIT_CHECKOUT ON)
		endif()
	elseif(EXISTS ${PROJECT_SOURCE_DIR}/.git AND error MATCHES "^fatal: ([^\n]*)")
		set(DET4_GIT_REFUSES "${CMAKE_MATCH_1}")
	endif()
endif()

# A later commit or checkout configures again, for its own time stamp.
if(DET4_GIT_CHECKOUT)
	execute_process(COMMAND ${git} rev-parse --absolute-git-dir
		OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
	foreach(moved HEAD logs/HEAD)
		if(git_dir AND EXISTS ${git_dir}/${moved})
			set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/${moved})
		endif()
	endforeach()
endif()

# cpack sets SOURCE_DATE_EPOCH, and marks it as its own
# (CPackTimeStamp.cmake), before it brings the build up to date, which
# configures again after a commit: that is no packager's setting, and the
# commit's time is read here too, so that the build goes on following the
# commits.
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "$ENV{DET4_CPACK_SOURCE_DATE_EPOCH}")
	set(DET4_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
	return()
endif()
if(NOT GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
	set(DET4_NO_SOURCE_DATE_EPOCH "git is not installed to read the commit's time. Install git (./quickstart.sh install build) or set SOURCE_DATE_EPOCH")
	return()
endif()
if(DET4_GIT_REFUSES MATCHES "dubious ownership")
	set(DET4_NO_SOURCE_DATE_EPOCH "git will not read the commit's time in a tree of another user's (${DET4_GIT_REFUSES}). Build as the user who owns it or set SOURCE_DATE_EPOCH")
	return()
elseif(DET4_GIT_REFUSES)
	set(DET4_NO_SOURCE_DATE_EPOCH "git cannot read this tree (${DET4_GIT_REFUSES}). Set SOURCE_DATE_EPOCH")
	return()
endif()
if(NOT DET4_GIT_CHECKOUT)
	set(DET4_NO_SOURCE_DATE_EPOCH "this tree has no git history of det4's to read a commit's time from. Build a clone of det4 or set SOURCE_DATE_EPOCH")
	return()
endif()
det4_commit_time(DET4_SOURCE_DATE_EPOCH ${GIT_EXECUTABLE} ${PROJECT_SOURCE_DIR})
if(DET4_SOURCE_DATE_EPOCH STREQUAL "")
	unset(DET4_SOURCE_DATE_EPOCH)
	set(DET4_NO_SOURCE_DATE_EPOCH "git cannot read the time of this tree's commit. Set SOURCE_DATE_EPOCH")
else()
	set(DET4_EPOCH_FROM_COMMIT ON)
endif()
