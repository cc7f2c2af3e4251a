#pragma once

// The data file's content as dovrinctl shows it and takes it:
// {"allocations":[{begin,end,kind,title,state}],"names":[],"numbers":[],"headers":[],
//  "messages":[],"retained1":"","retained2":"","linked_picture":{"size":-1,"link":""}}
// On input every member may be left out; "linked_picture" may carry "bytes_hex", the picture's
// bytes, which a size above 0 needs.

#include "calendar/core/datafile/DataFile.h"
#include "tools/dovrinctl/Json.h"

Json ContentToJson(const DataFileContent& content);
DataFileContent ContentFromJson(const Json& json);  // throws JsonError
