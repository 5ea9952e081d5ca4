# The dictionaries that come with the program, built by lom-mkdict beside the
# programs from Debian's graded word lists (package scowl) and WordNet's
# phrases (package wordnet-base), each with its commonest words first. They
# are built side by side: each is one run of lom-mkdict, of a second or less.
set(LOM_SCOWL_FOLDER /usr/share/dict/scowl CACHE PATH
    "The scowl word lists the dictionaries are built from")
set(LOM_WORDNET_FOLDER /usr/share/wordnet CACHE PATH
    "The WordNet database the phrase dictionaries are built from")
foreach(folder LOM_SCOWL_FOLDER LOM_WORDNET_FOLDER)
  if(NOT IS_DIRECTORY "${${folder}}")
    message(FATAL_ERROR "${${folder}} is missing. Run scripts/setup to install it (Debian packages scowl "
                        "and wordnet-base), or set ${folder} to where it is.")
  endif()
endforeach()
# A list updated by the package rebuilds the dictionaries.
file(GLOB scowl_lists ${LOM_SCOWL_FOLDER}/*)
file(GLOB wordnet_files ${LOM_WORDNET_FOLDER}/data.* ${LOM_WORDNET_FOLDER}/cntlist.rev)

set(dictionaries)

# lom_dictionary(NAME DESCRIPTION LOM-MKDICT-ARGUMENTS...): NAME.qdx beside
# the programs.
function(lom_dictionary name description)
  set(output ${LOM_PROGRAM_DIR}/${name}.qdx)
  add_custom_command(
    OUTPUT ${output}
    COMMAND lom-mkdict -o ${output} --description ${description} ${ARGN}
            --scowl-folder ${LOM_SCOWL_FOLDER} --wordnet-folder ${LOM_WORDNET_FOLDER}
    DEPENDS lom-mkdict ${scowl_lists} ${wordnet_files}
    COMMENT "Building the dictionary ${name}.qdx"
    VERBATIM)
  set(dictionaries ${dictionaries} ${output} PARENT_SCOPE)
endfunction()

# American English by size: scowl levels up to 35 (common words), 60, 70
# (large), 80 (huge: the default, the size of Debian's wamerican-huge, which
# is scowl's level 80) and 95 (everything). Every kind of word but the
# possessive forms, which only repeat a word with an s (apostrophes are not
# letters); the names and abbreviations are few below level 60 and are
# crossword answers above it. Each takes scowl's other spellings at its own
# level: variant_1 (the common ones, "archeology", "catsup") in every size,
# variant_2 (the rare ones, "foetuses", "mediaeval", "kidnaped") from large
# up, so the default holds the words of the list it replaces ("absinth",
# "abridgement") and the small lists stay free of forms a solver would not
# write: up to level 60, variant_2 would add 1,843 words to standard's, a
# fifth of them the British spellings the British dictionary holds.
set(american_spellings american,variant_1,variant_2)
lom_dictionary(common "American English, common words" --scowl american,variant_1 --level 35)
lom_dictionary(standard "American English, standard" --scowl american,variant_1 --level 60)
lom_dictionary(large "American English, large" --scowl ${american_spellings} --level 70)
lom_dictionary(words "American English, huge" --scowl ${american_spellings} --level 80)
lom_dictionary(everything "American English, everything" --scowl ${american_spellings} --level 95)
# The other spellings, at the default's size, each with its own variants.
foreach(region british canadian australian)
  string(SUBSTRING ${region} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${region} 1 -1 rest)
  lom_dictionary(${region} "${first}${rest} English, huge"
                 --scowl ${region},${region}_variant_1,${region}_variant_2 --level 80)
endforeach()
# Phrases, alone and among the default's words.
lom_dictionary(phrases "Phrases from WordNet" --phrases)
lom_dictionary(words-and-phrases "American English, huge, with phrases" --scowl ${american_spellings} --level 80
               --phrases)

set(default_dictionary ${LOM_PROGRAM_DIR}/words.qdx)
add_custom_target(default_dictionary ALL DEPENDS ${default_dictionary})
list(REMOVE_ITEM dictionaries ${default_dictionary})
add_custom_target(dictionaries ALL DEPENDS ${dictionaries})
# The tests are configured from another directory, and only the cache reaches it.
set(LOM_DEFAULT_DICTIONARY ${default_dictionary} CACHE INTERNAL "The default dictionary")
