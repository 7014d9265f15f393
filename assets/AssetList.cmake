# The catalogue's table of assets, made from assets.list into OUT/assets/AssetList.h;
# the list of file names is handed back in FILES_VARIABLE. Used by the program's
# build and by the fuzz targets.
set(kirmes_asset_dir ${CMAKE_CURRENT_LIST_DIR})
function(kirmes_asset_list out files_variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${kirmes_asset_dir}/assets.list)
  file(STRINGS ${kirmes_asset_dir}/assets.list files REGEX "^[^#]")
  list(TRANSFORM files REPLACE "[ \t].*$" "") # the file name, without a picture's size and coding
  set(asset_entries "")
  foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.[^.]*$" "" key "${file}")
    string(APPEND asset_entries "    {\"${key}\", \"${file}\"},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${out}/assets/AssetList.h @ONLY CONTENT [[
// Made from assets/assets.list by assets/AssetList.cmake.
#pragma once

namespace AssetList {

struct Entry
{
    const char *key;
    const char *file;
};

inline constexpr Entry entries[] = {
@asset_entries@};

} // namespace AssetList
]])
  set(${files_variable} ${files} PARENT_SCOPE)
endfunction()
