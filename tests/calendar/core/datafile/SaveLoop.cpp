// Saves two different contents over one data file, one after the other, until it is killed.
// The crash test kills it at random moments and checks what the file then holds. It writes one
// byte to READY_FD once it is about to start saving, so that the kills land in the loop.

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "calendar/core/datafile/DataFile.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: datafile_save_loop FILE READY_FD\n");
        return 2;
    }
    ::alarm(60);  // never outlives a test that failed to kill it
    const DataFileContent contents[] = {datafile_test::SampleContent(1, 150),
                                        datafile_test::SampleContent(2, 200)};
    const int ready = std::atoi(argv[2]);
    if (::write(ready, "r", 1) != 1) return 1;
    ::close(ready);
    for (unsigned i = 0;; ++i) {
        if (!SaveDataFile(argv[1], contents[i % 2])) return 1;
    }
}
