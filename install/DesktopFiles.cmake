# Run by "cmake --install": writes the desktop entries of the programs and
# the document types of the suite under <prefix>/share, naming the programs
# in the program folder of that prefix (the prefix is only known now).
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(folder "${CMAKE_INSTALL_PREFIX}/lib/garmentcad")

# The document types, as the programs register them for a user at start:
# extension=comment in English=in Simplified Chinese=in Traditional Chinese.
set(types "zid=Pattara garment=Pattara设计数据=Pattara設計數據"
          "tmk=Pattara marker project=Pattara排版数据=Pattara排版數據")
set(mime "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n")
string(APPEND mime "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n")
foreach(type ${types})
  string(REGEX MATCH "^([^=]+)=([^=]*)=([^=]*)=(.*)$" matched "${type}")
  string(APPEND mime "  <mime-type type=\"application/x-${CMAKE_MATCH_1}\">\n")
  string(APPEND mime "    <comment>${CMAKE_MATCH_2}</comment>\n")
  string(APPEND mime "    <comment xml:lang=\"zh_CN\">${CMAKE_MATCH_3}</comment>\n")
  string(APPEND mime "    <comment xml:lang=\"zh_TW\">${CMAKE_MATCH_4}</comment>\n")
  string(APPEND mime "    <glob pattern=\"*.${CMAKE_MATCH_1}\"/>\n")
  string(APPEND mime "  </mime-type>\n")
endforeach()
string(APPEND mime "</mime-info>\n")
message(STATUS "Installing: ${prefix}/share/mime/packages/garmentcad.xml")
file(WRITE "${prefix}/share/mime/packages/garmentcad.xml" "${mime}")

# program=comment in English=in Simplified Chinese=in Traditional
# Chinese=document type (none for the server); the English comment is the
# title of the program's window.
set(programs "Vurovi=Pattara Vurovi System=Pattara设计系统=Pattara設計系統=zid"
             "Zuro=Pattara Zuro System=Pattara排版系统=Pattara排版系統=tmk"
             "Server=Pattara Server=Pattara设计系统网络服务器=Pattara設計系統網路伺服器=")
foreach(entry ${programs})
  string(REGEX MATCH "^([^=]+)=([^=]*)=([^=]*)=([^=]*)=(.*)$" matched "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(type ${CMAKE_MATCH_5})
  set(text "[Desktop Entry]\nType=Application\nName=${name}\nComment=${CMAKE_MATCH_2}\n")
  string(APPEND text "Comment[zh_CN]=${CMAKE_MATCH_3}\nComment[zh_TW]=${CMAKE_MATCH_4}\n")
  if(type)
    string(APPEND text "Exec=\"${folder}/${name}\" %f\nMimeType=application/x-${type};\n")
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
