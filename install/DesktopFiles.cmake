# Run by "cmake --install": writes the desktop entries of the programs and
# the document types of the suite under <prefix>/share, naming the programs
# in the program folder of that prefix (the prefix is only known now).
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(folder "${CMAKE_INSTALL_PREFIX}/lib/garmentcad")

# The document types, as the programs register them for a user at start.
set(types "zid=Pattara设计数据" "tmk=Pattara排版数据")
set(mime "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
string(APPEND mime "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n")
foreach(type ${types})
  string(REGEX MATCH "^([^=]+)=(.*)$" matched "${type}")
  string(APPEND mime "  <mime-type type=\"application/x-${CMAKE_MATCH_1}\">\n")
  string(APPEND mime "    <comment>${CMAKE_MATCH_2}</comment>\n")
  string(APPEND mime "    <glob pattern=\"*.${CMAKE_MATCH_1}\"/>\n")
  string(APPEND mime "  </mime-type>\n")
endforeach()
string(APPEND mime "</mime-info>\n")
message(STATUS "Installing: ${prefix}/share/mime/packages/garmentcad.xml")
file(WRITE "${prefix}/share/mime/packages/garmentcad.xml" "${mime}")

# program=comment=document type (none for the server)
set(programs "Vurovi=Pattara设计系统=zid" "Zuro=Pattara排版系统=tmk" "Server=Pattara设计系统网络服务器=")
foreach(entry ${programs})
  string(REGEX MATCH "^([^=]+)=([^=]*)=(.*)$" matched "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(text "[Desktop Entry]\nType=Application\nName=${name}\nComment=${CMAKE_MATCH_2}\n")
  if(CMAKE_MATCH_3)
    string(APPEND text "Exec=\"${folder}/${name}\" %f\nMimeType=application/x-${CMAKE_MATCH_3};\n")
  else()
    string(APPEND text "Exec=\"${folder}/${name}\"\n")
  endif()
  string(APPEND text "Icon=${folder}/XPM/${name}.png\nTerminal=false\nCategories=Graphics;Engineering;\n")
  string(TOLOWER "garmentcad-${name}.desktop" file)
  message(STATUS "Installing: ${prefix}/share/applications/${file}")
  file(WRITE "${prefix}/share/applications/${file}" "${text}")
endforeach()

# The programs on the path: links into the program folder, where each
# finds its support files (the link is followed to find that folder).
file(MAKE_DIRECTORY "${prefix}/bin")
foreach(name Vurovi Zuro Server Layrun)
  if(EXISTS "${prefix}/lib/garmentcad/${name}")
    file(CREATE_LINK "../lib/garmentcad/${name}" "${prefix}/bin/${name}" SYMBOLIC)
  endif()
endforeach()
