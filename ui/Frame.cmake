# The frame window, the About box, the help key and the application object,
# and the desktop program lom built on them, with its installation: the
# program and its files in one directory (it finds them beside itself),
# launchers in bin/, the desktop file and the icon.
target_sources(lom_ui PRIVATE
  HelpKeyFilter.cpp
  LOMAppWindows.cpp
  LOMFrameWindow.cpp
  VornAboutBoxViewWindows.cpp
)

add_executable(lom main.cpp)
target_link_libraries(lom PRIVATE lom_ui)

include(GNUInstallDirs)
set(LOM_INSTALL_PROGRAM_DIR lib/lom)

# The command-line tools are defined after this directory, so they are
# installed by file; generator expressions wait until every target exists.
install(TARGETS lom RUNTIME DESTINATION ${LOM_INSTALL_PROGRAM_DIR})
install(PROGRAMS $<TARGET_FILE:lom-find> $<TARGET_FILE:lom-mkdict> DESTINATION ${LOM_INSTALL_PROGRAM_DIR})
# The dictionaries are installed where they are built (tools/mkdict).
install(FILES ${LOM_PROGRAM_DIR}/lom.hlp DESTINATION ${LOM_INSTALL_PROGRAM_DIR})

# Launchers: symbolic links, since each program finds its directory through
# its own resolved path. The desktop file's Exec names the lom launcher of
# the prefix actually installed into, which is known only at install time.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(program lom lom-find lom-mkdict)
    message(STATUS \"Installing: \${bin}/\${program}\")
    file(CREATE_LINK ../${LOM_INSTALL_PROGRAM_DIR}/\${program} \"\${bin}/\${program}\" SYMBOLIC)
  endforeach()
  file(READ \"${CMAKE_SOURCE_DIR}/resources/lom.desktop\" entry)
  string(REGEX REPLACE \"\\nExec=[^\\n]*\" \"\\nExec=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lom\" entry \"\${entry}\")
  set(applications \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  message(STATUS \"Installing: \${applications}/lom.desktop\")
  file(WRITE \"\${applications}/lom.desktop\" \"\${entry}\")
")
install(FILES ${LOM_PROGRAM_DIR}/lom.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
