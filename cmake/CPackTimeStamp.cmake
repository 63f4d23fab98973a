# Read by cpack, through the build's CPackProjectConfig.cmake, which sets
# the DET4_ variables that SourceDateEpoch.cmake worked out at the
# configure. cpack takes the archives' time stamps from SOURCE_DATE_EPOCH:
# a packager's, where one is set; else the build's own, read again from
# the commit where it is the commit's, since a commit made after the
# configure has moved it. That one is marked as cpack's: cpack brings the
# build up to date before it packs, and a configure that this brings about
# reads the commit's time itself.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
	return()
endif()
set(epoch "${DET4_SOURCE_DATE_EPOCH}")
if(DET4_EPOCH_FROM_COMMIT)
	include(${CMAKE_CURRENT_LIST_DIR}/GitCommitTime.cmake)
	det4_commit_time(commit ${DET4_GIT} ${DET4_SOURCE})
	if(NOT commit STREQUAL "")
		set(epoch ${commit})
	endif()
endif()
if(epoch STREQUAL "")
	message(WARNING "This package carries the time of this build, not the commit's, and differs from any other build's: ${DET4_NO_SOURCE_DATE_EPOCH}.")
	return()
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{DET4_CPACK_SOURCE_DATE_EPOCH} ${epoch})
