/*
 * Sorts errno values and the program's own negative codes into run-time error numbers, with one
 * answer for whatever is not listed.
 */
#include "system/files/file_errors.h"

#include <cerrno>

#include "console/run_error.h"

namespace abacora {

int file_error_number(int error) {
    switch (error) {
        // The sign matters: -EACCES ends here as permission_denied, while EACCES from a system
        // call becomes path_file_access_error below.
        case refused_way:
            return err::permission_denied;
        case not_a_data_file:
            return err::path_file_access_error;
        case ENOSPC:
        // A used-up quota or a file over its size limit stops a write just as a full disk does.
        case EDQUOT:
        case EFBIG:
            return err::disk_full;
        case ENOENT:
        case ENOTDIR:
            return err::path_not_found;
        case EACCES:
        case EPERM:
        case EISDIR:
            return err::path_file_access_error;
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return err::permission_denied;
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
        case EILSEQ:
            return err::bad_file_name;
        case EMFILE:
        case ENFILE:
            return err::too_many_files;
        case ENOMEDIUM:
            return err::disk_not_ready;
        case EMEDIUMTYPE:
            return err::disk_media_error;
        // Also takes EIO.
        default:
            return err::device_io_error;
    }
}

}  // namespace abacora
