// datafile decrypt [--kind K] FILE   prints the text of an encrypted data file
// datafile encrypt --kind K IN OUT   writes IN ("-" for standard input) as one
// The key comes from the file's kind, found from its name unless --kind names it.
#include "core/ODataFileKind.h"
#include "core/OEncryptedFile.h"
#include "platform/PFile.h"

#include "ToolLog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
constexpr int EXIT_BAD_FILE = 1;
// Also returned when no kind can be chosen for a file.
constexpr int EXIT_USAGE = 2;

// Returns the exit code, so that a caller can print the help and leave in one statement.
int Usage()
{
    std::fprintf(stderr, "usage: datafile decrypt [--kind KIND] FILE\n"
                         "       datafile encrypt --kind KIND IN OUT   (IN may be - for standard input)\n"
                         "--log FILE anywhere writes the log to FILE (by default errors go to stderr)\n"
                         "kinds:");
    for (const ODataFileKind& kind : DataFileKinds()) {
        std::fprintf(stderr, " %s (%s)", kind.name, kind.fileName);
    }
    std::fprintf(stderr, "\n");
    return EXIT_USAGE;
}

// Looks the kind up by its name if one is given, else by the file's name. It reports a failure
// itself, so callers only turn null into an exit code.
const ODataFileKind* ChooseKind(const std::string& kindName, const std::string& fileName)
{
    const ODataFileKind* kind = kindName.empty() ? FindDataFileKind(fileName) : FindDataFileKindByName(kindName);
    if (kind == nullptr && kindName.empty()) {
        std::fprintf(stderr, "datafile: %s is of no known kind; name one with --kind\n", fileName.c_str());
    } else if (kind == nullptr) {
        std::fprintf(stderr, "datafile: unknown kind %s\n", kindName.c_str());
    }
    return kind;
}

bool ReadInput(const std::string& name, std::vector<uint8_t>& bytes)
{
    if (name != "-") {
        return PReadFile(name, bytes, PPathOrigin::USER);
    }
    // Standard input has no size to ask for, so it is read in chunks and appended until fread
    // returns 0.
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), stdin)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end of the input and on an error; only ferror tells them apart.
    return std::ferror(stdin) == 0;
}

// Why a file does not decode under kind's key, as far as the bytes tell.
void ExplainFailure(const std::string& fileName, const std::vector<uint8_t>& bytes, const ODataFileKind& kind)
{
    // This test has to come first: sizes are unsigned, so the subtraction in the next one would
    // wrap round for fewer than 4 bytes.
    if (bytes.size() < 4) {
        std::fprintf(stderr, "datafile: %s is too short (%zu bytes, at least 4 needed)\n", fileName.c_str(),
                     bytes.size());
        return;
    }
    // A whole file is 4 bytes plus blocks of 8: 20 bytes hold two blocks, while 23 leave 3 over.
    if ((bytes.size() - 4) % 8 != 0) {
        std::fprintf(stderr, "datafile: %s is cut short (%zu bytes is not whole blocks and a check sum)\n",
                     fileName.c_str(), bytes.size());
        return;
    }
    std::string ignored;
    for (const ODataFileKind& other : DataFileKinds()) {
        // Kinds with the same key are passed over, since that key has already failed. The keys are
        // compared as text, not by address.
        if (std::string(other.key) != kind.key &&
            DecodeEncryptedFile(bytes.data(), bytes.size(), ignored, other.key)) {
            std::fprintf(stderr, "datafile: %s: wrong key; the file is of kind %s, not %s\n", fileName.c_str(),
                         other.name, kind.name);
            return;
        }
    }
    std::fprintf(stderr, "datafile: %s: bad check sum or wrong key for kind %s\n", fileName.c_str(), kind.name);
}

int Decrypt(const std::string& kindName, const std::string& fileName)
{
    const ODataFileKind* kind = ChooseKind(kindName, fileName);
    if (kind == nullptr) {
        return EXIT_USAGE;
    }
    std::vector<uint8_t> bytes;
    if (!PReadFile(fileName, bytes, PPathOrigin::USER)) {
        std::fprintf(stderr, "datafile: cannot read %s\n", fileName.c_str());
        return EXIT_BAD_FILE;
    }
    std::string text;
    if (!DecodeEncryptedFile(bytes.data(), bytes.size(), text, kind->key)) {
        ExplainFailure(fileName, bytes, *kind);
        return EXIT_BAD_FILE;
    }
    // fwrite may only fill the buffer, so the flush is needed to notice a full disk or a closed
    // pipe while the exit code can still tell. Text goes out only after the whole file has
    // decoded.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "datafile: cannot write the text\n");
        return EXIT_BAD_FILE;
    }
    return 0;
}

int Encrypt(const std::string& kindName, const std::string& in, const std::string& out)
{
    // The output's name serves the error message here; main insists on a kind for encrypting.
    // Choosing it before reading means that an unknown kind takes nothing from standard input.
    const ODataFileKind* kind = ChooseKind(kindName, out);
    if (kind == nullptr) {
        return EXIT_USAGE;
    }
    std::vector<uint8_t> bytes;
    if (!ReadInput(in, bytes)) {
        std::fprintf(stderr, "datafile: cannot read %s\n", in.c_str());
        return EXIT_BAD_FILE;
    }
    std::string text(bytes.begin(), bytes.end());
    if (!WriteEncryptedFile(out.c_str(), text, kind->key, PPathOrigin::USER)) {
        std::fprintf(stderr, "datafile: cannot write %s\n", out.c_str());
        return EXIT_BAD_FILE;
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    // Has to run before the arguments are copied: a --log still among them would count as an
    // unknown option below and end in the usage text.
    if (!TakeLogOption(argc, argv)) {
        return Usage();
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string kindName;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --kind with nothing after it fails this test and falls through to the option branch,
        // which prints the usage.
        if (args[i] == "--kind" && i + 1 < args.size()) {
            kindName = args[++i];
        } else if (args[i].compare(0, 7, "--kind=") == 0) {
            // An empty value, "--kind=", counts as no kind: decrypt then goes by the file's name
            // and encrypt is refused.
            kindName = args[i].substr(7);
        } else if (args[i] == "--help" || args[i] == "-h" || (args[i].size() > 1 && args[i][0] == '-' && args[i] != "-")) {
            // A lone "-" is let through as the name of standard input. A file whose name starts
            // with a dash has to be given with a path, such as ./-x.
            return Usage();
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() == 2 && positional[0] == "decrypt") {
        return Decrypt(kindName, positional[1]);
    }
    if (positional.size() == 3 && positional[0] == "encrypt" && !kindName.empty()) {
        return Encrypt(kindName, positional[1], positional[2]);
    }
    return Usage();
}
