// Output files of the utilities: closing with a check, and the failure window.
#include "modules/toolbox/outfile.h"

#include <sys/stat.h>

#include "frame/keys.h"
#include "frame/screen.h"
#include "platform/devices.h"

int outfile_close(FILE* out, const char* name, bool failed) {
    if (std::fflush(out) != 0 || std::ferror(out)) failed = true;
    if (dev_fclose(out) != 0) failed = true;
    if (!failed) return 0;
    // Only a regular file is removed: a device such as /dev/full stays
    // whatever the user typed, and the printer is never a file here.
    struct stat st;
    if (!dev_isprinter(name) && stat(dev_path(name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        dev_remove(name);
    return -1;
}

void outfile_failed(const char* name) {
    clearlines();
    setline(2, " Your output file shown below could ");
    setline(3, " not be created or written.  Nothing ");
    setline(4, " has been stored in it. ");
    clearscreen(0);
    window(2, 0x4F, 4, 8, 5);
    putat(0x0E, 12, 8, name);
    statusline(0x30, 0, 1, 1);
}
