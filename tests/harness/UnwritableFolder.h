#pragma once

#include <QString>
#include <linux/capability.h>

namespace qorvtest {

// A folder that refuses writes by its permissions, for real and also to the superuser (CI runs as
// root, whom permission bits do not stop): while one lives, the folder is readable but not
// writable (r-x) and the calling thread holds no effective capabilities, so that creating a file
// in it fails with EACCES. Both are put back when this goes. Other threads keep their
// capabilities: the writes a test means to refuse run on the thread that made this one.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& folder);
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    QString m_folder;
    unsigned m_mode = 0;
    __user_cap_data_struct m_capabilities[2]{};
};

}  // namespace qorvtest
