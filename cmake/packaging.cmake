# The manual pages, English and Japanese (man picks by locale), and the
# Debian package (cpack -G DEB in the build folder).
set(manual_pages)
foreach(language IN ITEMS en ja)
  if(language STREQUAL en)
    set(page_folder "")
  else()
    set(page_folder "${language}/")
  endif()
  set(page ${PROJECT_BINARY_DIR}/doc/${page_folder}velmora.1)
  configure_file(${PROJECT_SOURCE_DIR}/doc/${page_folder}velmora.1.in ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9 -n -c ${page} > ${page}.gz
    DEPENDS ${page}
    VERBATIM)
  list(APPEND manual_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION share/man/${page_folder}man1)
endforeach()
add_custom_target(manpage ALL DEPENDS ${manual_pages})

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR Velmora)
set(CPACK_PACKAGE_CONTACT "Velmora developers <dev@velmora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plays a melody typed as text")
set(CPACK_PACKAGE_DESCRIPTION
  "Type or paste a score, one note a line, pick a General MIDI instrument and a tempo, and play it through the built-in synthesizer while a metronome pendulum swings; export it as a MIDI or WAV file, also from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps; these are loaded by name at run
# time: the SoundFont the synthesizer looks for and Qt's Japanese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fluid-soundfont-gm | timgm6mb-soundfont, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk")
include(CPack)
