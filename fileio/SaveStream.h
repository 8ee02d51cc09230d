// Writing a file that comes in pieces (an instruction trace of hundreds of MB) by the rules of
// SaveFile.h: the old file stays until the stream is committed whole. Standard library and POSIX
// only.
#pragma once

#include <string>
#include <string_view>

class SaveStream {
public:
    SaveStream() = default;
    SaveStream(const SaveStream&) = delete;
    SaveStream& operator=(const SaveStream&) = delete;
    // A stream that was not committed is abandoned.
    ~SaveStream() { Abandon(); }

    // Begins a new content for the file at path (an open stream is abandoned first); "" or why it
    // cannot be written.
    // - A regular file, or a new one, gets a temporary file beside it, which Commit renames over it
    //   with the old file's permission bits (and, where the process may, its owner).
    // - When the folder takes no new file, the file is cut and written in place.
    // - A device, FIFO, terminal or /dev/stdout is written to directly, never replaced; a FIFO that
    //   no program reads is refused at once.
    // - A symbolic link is followed: the file it leads to is written and the link stays.
    std::string Open(const std::string& path);
    // Adds bytes; false when they could not be written (Error says why, and the stream takes
    // nothing more).
    bool Write(std::string_view bytes);
    // Puts what was written on the disk and in the file's place, and closes the stream; "" or why
    // the file could not be written whole. A file that was written to a temporary file is then as
    // it was before Open, byte for byte.
    std::string Commit();
    // Closes the stream and removes its temporary file: the file stays as it was, unless it is
    // written in place or directly.
    void Abandon();

    bool IsOpen() const { return fd >= 0; }
    // The path given to Open.
    const std::string& Path() const { return path; }
    // Why the first failed Write failed; "" while none has.
    const std::string& Error() const { return error; }

private:
    // clang-format off
    enum class Way { Temporary, InPlace, Directly };
    // clang-format on

    int CopyInPlace();

    std::string path;
    std::string target;    // the file replaced at Commit: path with its links followed
    std::string temporary; // Way::Temporary: the file written
    Way way = Way::Temporary;
    bool regular = true;
    int fd = -1;
    std::string error;
};
