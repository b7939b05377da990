// JSON written while it is produced: the arrays and objects that stay open while their
// contents are made (a list of files, a section tree, a list of geometries) are written
// bracket by bracket, and each finished value inside them is built and dumped with
// nlohmann-json. The output is indented two spaces per level, as the library indents a
// value of its own, and is plain ASCII.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

class JsonStream {
  public:
    // Members keep the order in which they are set.
    using Json = nlohmann::ordered_json;

    explicit JsonStream(std::ostream& stream) : out(stream) {}

    // Opens an array ('[') or object ('{') as the next element, or as member `key` of the
    // enclosing object; close() ends the innermost one.
    void open(char bracket, const char* key = nullptr);
    void close(char bracket);
    // How many arrays and objects are open; closeTo() closes the innermost ones until only
    // `depth` are, as a report cut short ends what it had begun.
    size_t depth() const { return levels.size(); }
    void closeTo(size_t depth);
    // A finished value, as the next element or as member `key`.
    void put(const Json& value, const char* key = nullptr);
    // Every member of an object, one by one, into the innermost open object.
    void putMembers(const Json& object);

  private:
    void element(const char* key);
    void newLine();

    std::ostream& out;
    struct Level {
        char bracket;  // that opened it
        bool empty;    // nothing written in it yet
    };
    std::vector<Level> levels;  // open, the innermost last
};

// Each byte as the character of the same number (U+0000 to U+00FF), which the library
// holds in UTF-8, so that encoding the string as Latin-1 gives the bytes back.
JsonStream::Json jsonText(const std::string& bytes);

// The shortest decimal form that reads back as the same float, so that 0.1f shows as 0.1
// rather than as the double nearest to it. JSON has no infinities or NaNs: they become null.
JsonStream::Json jsonNumber(float value);
