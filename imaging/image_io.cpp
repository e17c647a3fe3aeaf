#include "image_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <cerrno>
#include <new>

#include "image_header.h"
#include "image_limits.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace image_io {

namespace {

void set_why(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

QString file_too_big()
{
    return QStringLiteral("文件过大（超过 %1 MB）").arg(image_limits::max_file_bytes >> 20);
}

} // namespace

#ifdef Q_OS_UNIX

bool read_file(const QString &path, QByteArray &bytes, QString *why)
{
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; the descriptor is then
    // checked to be a regular file before a byte is read.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        set_why(why, QStringLiteral("无法读取文件"));
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0) {
        set_why(why, QStringLiteral("无法读取文件"));
    } else if (!S_ISREG(st.st_mode)) {
        set_why(why, QStringLiteral("不是普通文件"));
    } else if (st.st_size > image_limits::max_file_bytes) {
        set_why(why, file_too_big());
    } else {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        try {
            // One byte more than the file claims, to notice a file that grows while it is read.
            const long long want = std::min<long long>(st.st_size, image_limits::max_file_bytes) + 1;
            bytes.resize(int(want));
            long long got = 0;
            while (got < want) {
                const ssize_t n = ::read(fd, bytes.data() + got, size_t(want - got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0) {
                    ok = n == 0;
                    break;
                }
                got += n;
            }
            if (got > image_limits::max_file_bytes) {
                ok = false;
                set_why(why, file_too_big());
            } else if (!ok) {
                set_why(why, QStringLiteral("读取文件时出错"));
            }
            bytes.resize(int(std::min<long long>(got, image_limits::max_file_bytes)));
        } catch (const std::bad_alloc &) {
            set_why(why, QStringLiteral("内存不足，无法读取文件"));
            ok = false;
        }
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

#else

bool read_file(const QString &path, QByteArray &bytes, QString *why)
{
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        set_why(why, QStringLiteral("无法读取文件"));
        return false;
    }
    if (!info.isFile()) {
        set_why(why, QStringLiteral("不是普通文件"));
        return false;
    }
    if (info.size() > image_limits::max_file_bytes) {
        set_why(why, file_too_big());
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        set_why(why, QStringLiteral("无法读取文件"));
        return false;
    }
    try {
        bytes = file.read(image_limits::max_file_bytes + 1);
    } catch (const std::bad_alloc &) {
        bytes.clear();
        set_why(why, QStringLiteral("内存不足，无法读取文件"));
        return false;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() > image_limits::max_file_bytes) {
        bytes.clear();
        set_why(why, QStringLiteral("读取文件时出错"));
        return false;
    }
    return true;
}

#endif

cv::Mat decode_color(const QByteArray &bytes, QString *why)
{
    if (bytes.isEmpty()) {
        set_why(why, QStringLiteral("文件是空的"));
        return {};
    }
    const image_header::Info header = image_header::probe(bytes);
    if (header.format == image_header::Format::Unknown) {
        // The pixel size of such data cannot be known before decoding it.
        set_why(why, QStringLiteral("无法识别的图片格式"));
        return {};
    }
    if (header.size.area() == 0) {
        set_why(why, QStringLiteral("图片文件头已损坏"));
        return {};
    }
    if (!image_limits::fits(header.size)) {
        set_why(why, image_limits::too_large(header.size));
        return {};
    }
    if (header.truncated) {
        set_why(why, QStringLiteral("图片文件不完整（数据被截断）"));
        return {};
    }
    try {
        const cv::Mat buf(1, bytes.size(), CV_8UC1, const_cast<char *>(bytes.constData()));
        cv::Mat img = cv::imdecode(buf, cv::IMREAD_COLOR);
        if (img.empty() || img.type() != CV_8UC3) {
            set_why(why, QStringLiteral("无法解码图片"));
            return {};
        }
        if (!image_limits::fits(img.size())) {
            set_why(why, image_limits::too_large(img.size()));
            return {};
        }
        return img;
    } catch (const cv::Exception &) {
        // Some codecs reject damaged data or oversized images by throwing.
    } catch (const std::bad_alloc &) {
        set_why(why, QStringLiteral("内存不足，无法解码图片"));
        return {};
    } catch (const std::exception &) {
    }
    set_why(why, QStringLiteral("无法解码图片"));
    return {};
}

cv::Mat load_color(const QString &path, QString *why)
{
    QByteArray bytes;
    if (!read_file(path, bytes, why))
        return {};
    return decode_color(bytes, why);
}

QString extension(const QString &path)
{
    const int slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString name = path.mid(slash + 1);
    const int dot = name.lastIndexOf('.');
    if (dot <= 0)
        return QString();
    return name.mid(dot);
}

QString codec_extension(const QString &ext)
{
    return ext == QLatin1String(".jfif") ? QStringLiteral(".jpg") : ext;
}

bool encode(const cv::Mat &img, const QString &ext, QByteArray &bytes)
{
    bytes.clear();
    if (img.empty() || ext.isEmpty())
        return false;
    try {
        std::vector<uchar> buf;
        if (!cv::imencode(codec_extension(ext).toStdString(), img, buf) || buf.empty() ||
            buf.size() > size_t(std::numeric_limits<int>::max()))
            return false;
        bytes = QByteArray(reinterpret_cast<const char *>(buf.data()), int(buf.size()));
        return true;
    } catch (const cv::Exception &) {
        // No encoder for the extension, or one that rejects the image.
    } catch (const std::exception &) {
    }
    bytes.clear();
    return false;
}

bool can_encode(const QString &ext)
{
    try {
        return !ext.isEmpty() && cv::haveImageWriter(codec_extension(ext).toStdString());
    } catch (const cv::Exception &) {
        return false;
    }
}

QString write_error_reason(WriteError error)
{
    switch (error) {
    case WriteError::None:
        return QString();
    case WriteError::ReadOnly:
        return QStringLiteral("目标文件是只读的");
    case WriteError::NoSpace:
        return QStringLiteral("磁盘已满，文件未写入");
    case WriteError::CannotWrite:
        break;
    }
    return QStringLiteral("无法写入目标文件");
}

namespace {

// An existing target that must be left alone: a file marked read-only (also for a user, root,
// whom the system would let write it anyway), or something that is not a regular file.
bool protected_target(const QFileInfo &info)
{
    const QFileDevice::Permissions write_bits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & write_bits));
}

} // namespace

WriteError write_file_atomic(const QString &path, const QByteArray &bytes)
{
#ifdef Q_OS_UNIX
    return write_file_atomic(path, bytes, [](int fd, const char *data, long long size) -> long long {
        return ::write(fd, data, size_t(size));
    });
#else
    return write_file_atomic(path, bytes, WriteFn());
#endif
}

#ifdef Q_OS_UNIX

WriteError write_file_atomic(const QString &path, const QByteArray &bytes, const WriteFn &write_fn)
{
    // A link is followed, so that the file it names is replaced and the link stays.
    QString target = path;
    const QFileInfo link(path);
    if (link.isSymLink() && link.exists())
        target = link.canonicalFilePath();
    const QFileInfo info(target);
    if (protected_target(info))
        return WriteError::ReadOnly;

    const QString folder = info.absolutePath();
    struct stat old {};
    const bool replacing = ::stat(QFile::encodeName(target).constData(), &old) == 0;

    // A fresh name beside the target: the rename below is only atomic within one file system.
    QByteArray temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = QFile::encodeName(QDir(folder).filePath(
            QStringLiteral(".%1.%2.part").arg(info.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        // The process's umask shapes a new file's permissions, as for any other file it makes.
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT ? WriteError::NoSpace : WriteError::CannotWrite;

    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        return error == ENOSPC || error == EDQUOT ? WriteError::NoSpace : WriteError::CannotWrite;
    };

    const char *data = bytes.constData();
    long long left = bytes.size();
    while (left > 0) {
        errno = 0;
        const long long n = write_fn(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n == 0 && errno == 0 ? ENOSPC : errno);
        data += n;
        left -= n;
    }
    // The bytes must be on the disk before the name points at them: a full disk or a failing
    // device shows up here, and after a crash the name never points at an empty file.
    if (::fsync(fd) != 0)
        return fail(errno);
    if (replacing)
        ::fchmod(fd, old.st_mode & 07777);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        return fail(errno);
    // Make the rename itself durable; a failure here no longer endangers either file.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return WriteError::None;
}

#else

WriteError write_file_atomic(const QString &path, const QByteArray &bytes, const WriteFn &)
{
    const QFileInfo info(path);
    if (protected_target(info))
        return WriteError::ReadOnly;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WriteError::CannotWrite;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return WriteError::CannotWrite;
    }
    return file.commit() ? WriteError::None : WriteError::CannotWrite;
}

#endif

} // namespace image_io
