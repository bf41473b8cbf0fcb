# What ships beside the programs: the licence and the notices of the libraries compiled into
# them, the README, the changelog and the man pages (man/).
#
#   Linux:   share/doc/vmm-tools/copyright (Debian's machine-readable format: our licence and
#            the notices), changelog.gz, README.md, docs/; share/man/man1/
#   Windows: LICENSE.txt, NOTICES.txt, README.txt (what a Windows user installs besides),
#            README.md, docs/ and man/ (the man pages' text) at the top of the tree
#
# Included from packaging.cmake, after every program's target exists.

# The libraries whose code the programs contain: Boost.Regex in bindscan and mapcheck, CLI11 and
# nlohmann-json in mapcheck, and the MinGW-w64 and GCC runtimes in every Windows program.
set(VMM_TOOLS_NOTICES boost)
if(TARGET mapcheck)
  list(APPEND VMM_TOOLS_NOTICES cli11 nlohmann-json)
endif()
if(WIN32)
  list(APPEND VMM_TOOLS_NOTICES mingw-w64-runtime)
endif()

# text as the continuation lines of a field: one blank in front, " ." for an empty line.
function(vmm_tools_field_lines text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()

# Debian's copyright file: our files under the MIT (Expat) licence, then each notice as a
# stand-alone licence paragraph whose comment names the library and its copyright holders.
function(vmm_tools_debian_copyright output)
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" licence "${licence}")
  vmm_tools_field_lines("${licence}" licence)
  set(text "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
  string(APPEND text "Upstream-Name: vmm-tools\n"
    "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
    "Comment: The programs contain code of the libraries named in the licence paragraphs\n"
    " below, compiled in.\n\n"
    "Files: *\nCopyright: 2026 The VMM toolchain authors\nLicense: Expat\n${licence}\n")
  foreach(notice ${VMM_TOOLS_NOTICES})
    file(READ "${PROJECT_SOURCE_DIR}/notices/${notice}.txt" content)
    if(NOT content MATCHES "^([^\n]*)\nCopyright: ([^\n]*)\nLicense: ([^\n]*)\n\n(.*)$")
      message(FATAL_ERROR "notices/${notice}.txt: no title, Copyright and License lines")
    endif()
    set(title "${CMAKE_MATCH_1}")
    set(holders "${CMAKE_MATCH_2}")
    set(name "${CMAKE_MATCH_3}")
    vmm_tools_field_lines("${CMAKE_MATCH_4}" body)
    string(APPEND text "\nLicense: ${name}\n${body}\n"
      "Comment: ${title}.\n Copyright: ${holders}\n")
  endforeach()
  file(WRITE "${output}" "${text}")
endfunction()

set(VMM_TOOLS_DOC_BUILD "${PROJECT_BINARY_DIR}/doc")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE"
  "${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${PROJECT_SOURCE_DIR}/packaging/README-windows.txt")
# The users' documents of docs/, installed beside the README, where its links find them.
set(VMM_TOOLS_USER_DOCS mapcheck-diagnostics.md vmm-programs.md)
foreach(document ${VMM_TOOLS_USER_DOCS})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/docs/${document}")
endforeach()
foreach(notice ${VMM_TOOLS_NOTICES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/notices/${notice}.txt")
endforeach()

if(WIN32)
  # Windows users open these with a double click: .txt, CR LF.
  function(vmm_tools_windows_text output text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${output}" "${text}")
  endfunction()
  set(notices "")
  foreach(notice ${VMM_TOOLS_NOTICES})
    file(READ "${PROJECT_SOURCE_DIR}/notices/${notice}.txt" content)
    string(APPEND notices "${content}\n\n")
  endforeach()
  vmm_tools_windows_text("${VMM_TOOLS_DOC_BUILD}/NOTICES.txt" "${notices}")
  file(READ "${PROJECT_SOURCE_DIR}/LICENSE" licence)
  vmm_tools_windows_text("${VMM_TOOLS_DOC_BUILD}/LICENSE.txt" "${licence}")
  file(READ "${PROJECT_SOURCE_DIR}/packaging/README-windows.txt" readme)
  string(CONFIGURE "${readme}" readme @ONLY)
  vmm_tools_windows_text("${VMM_TOOLS_DOC_BUILD}/README.txt" "${readme}")
  install(FILES "${VMM_TOOLS_DOC_BUILD}/LICENSE.txt" "${VMM_TOOLS_DOC_BUILD}/NOTICES.txt"
    "${VMM_TOOLS_DOC_BUILD}/README.txt" "${PROJECT_SOURCE_DIR}/README.md"
    "${PROJECT_SOURCE_DIR}/CHANGELOG.md" DESTINATION .)
  # Windows has no man: the pages' sources are the programs' reference there, as text, where the
  # README's links find them.
  set(VERSION ${PROJECT_VERSION})
  foreach(page bindscan imgpack imginfo mapcheck)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      "${PROJECT_SOURCE_DIR}/man/${page}.1.scd")
    file(READ "${PROJECT_SOURCE_DIR}/man/${page}.1.scd" page_text)
    string(CONFIGURE "${page_text}" page_text @ONLY)
    vmm_tools_windows_text("${VMM_TOOLS_DOC_BUILD}/man/${page}.1.scd" "${page_text}")
    install(FILES "${VMM_TOOLS_DOC_BUILD}/man/${page}.1.scd" DESTINATION man)
  endforeach()
  foreach(document ${VMM_TOOLS_USER_DOCS})
    file(READ "${PROJECT_SOURCE_DIR}/docs/${document}" document_text)
    vmm_tools_windows_text("${VMM_TOOLS_DOC_BUILD}/docs/${document}" "${document_text}")
    install(FILES "${VMM_TOOLS_DOC_BUILD}/docs/${document}" DESTINATION docs)
  endforeach()
else()
  set(VMM_TOOLS_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/vmm-tools")
  vmm_tools_debian_copyright("${VMM_TOOLS_DOC_BUILD}/copyright")
  file(ARCHIVE_CREATE OUTPUT "${VMM_TOOLS_DOC_BUILD}/changelog.gz"
    PATHS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" FORMAT raw COMPRESSION GZip)
  install(FILES "${VMM_TOOLS_DOC_BUILD}/copyright" "${VMM_TOOLS_DOC_BUILD}/changelog.gz"
    "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${VMM_TOOLS_DOC_DIR}")
  foreach(document ${VMM_TOOLS_USER_DOCS})
    install(FILES "${PROJECT_SOURCE_DIR}/docs/${document}" DESTINATION "${VMM_TOOLS_DOC_DIR}/docs")
  endforeach()
endif()

add_subdirectory("${PROJECT_SOURCE_DIR}/man" "${PROJECT_BINARY_DIR}/man")
