# det4_commit_time(OUT GIT SOURCE): the time of the commit checked out in
# SOURCE, as seconds since the epoch, in OUT; empty where git cannot read
# it. cat-file, of git's plumbing, prints the commit as it is stored,
# whatever the user's settings (log adds a signature's check where
# log.showSignature is set), and its committer line ends in the time and
# the zone. Included by the configure and by cpack.
function(det4_commit_time out git source)
	execute_process(COMMAND ${git} -C ${source} cat-file commit HEAD
		OUTPUT_VARIABLE commit RESULT_VARIABLE failed ERROR_QUIET)
	set(time "")
	if(NOT failed AND commit MATCHES "\ncommitter [^\n]* ([0-9]+) [-+][0-9]+\n")
		set(time ${CMAKE_MATCH_1})
	endif()
	set(${out} "${time}" PARENT_SCOPE)
endfunction()
