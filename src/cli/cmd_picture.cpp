// kbxtool picture, media and pictures: attaching a recipe's picture and clip,
// its picture print options, and the picture and media searches.
#include <cstdio>

#include "kbxtool.hpp"
#include "printing/print_engine.hpp"
#include "search/picture_search.hpp"
#include "store/text.hpp"
#include "viewing/pictures.hpp"

namespace kbxtool {
namespace {

using namespace sap;

// Opens the cookbook in dir and checks that the record is live. Members are initialised before the
// body runs, so a bad record number is reported before a missing cookbook is.
struct Opened {
    Cookbook book;
    int record;
    Opened(const std::string& dir, const std::string& rec) : book(dir), record(parse_int(rec, "RECORD")) {
        require_cookbook(dir);
        load_book(book);
        // The slot files are made sure of before any picture or media record is read or written.
        book.ensure_slot_files();
        // Here a record counts as not live only when its deleted field is exactly 1.
        if (!book.has_record(record) || book.record(record).deleted == 1)
            throw StoreError(rec + " is not a live recipe");
    }
};

// Turns a refusal message from an attach call into a StoreError carrying its text; no message
// means the call went through.
void refuse_if(const std::optional<Message>& error) {
    if (error) throw StoreError(error->text);
}

// The picture line: the name, then the options as the attribute list shows
// them, the lock, and the four sizes in tenths of an inch.
std::string picture_line(const PictureRecord& rec) {
    std::string name = picture_name(rec);
    // A record with an empty picture name prints "no picture" and none of the options.
    if (name.empty()) return "no picture\n";
    auto o = PicturePrintOptions::from_record(rec);
    auto pair = [](int a, int b) { return std::to_string(a) + "x" + std::to_string(b); };
    // The six letters T, S, D, L, U and H always appear in this order, each replaced by a dash
    // when it is off; a picture with only the thumbnail and header options on shows "T----H".
    // Sizes are printed height x width, and the thumbnail position as x and y.
    return name + "\t" + (o.thumbnail ? "T" : "-") + (o.scanned ? "S" : "-") + (o.directions ? "D" : "-") +
           (o.last_page ? "L" : "-") + (o.user_size ? "U" : "-") + (o.print_header ? "H" : "-") +
           (is_locked(rec) ? "\tlocked" : "\tunlocked") + "\tthumb " + pair(o.thumb_height, o.thumb_width) +
           " at " + pair(o.thumb_xpos, o.thumb_ypos) + "\tdirections " + pair(o.dir_pict_height, o.dir_pict_width) +
           "\tprint " + pair(o.pict_height, o.pict_width) + "\n";
}

// Attaches, removes or locks a recipe's picture, or switches its print options on, and then prints
// the picture line as it now stands.
int cmd_picture(const Args& args) {
    if (args.size() < 2) throw UsageError("picture takes a directory and a record number");
    Opened o(args[0], args[1]);
    std::optional<std::string> file;
    bool remove = false;
    std::optional<bool> lock;
    int set_flags = 0;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--remove") remove = true;
        else if (a == "--lock") lock = true;
        else if (a == "--unlock") lock = false;
        else if (a == "--thumbnail") set_flags |= kPictThumbnail;
        else if (a == "--last-page") set_flags |= kPictLastPage;
        else if (a == "--directions") set_flags |= kPictDirections;
        else if (a == "--scanned") set_flags |= kPictScanned;
        else if (a == "--user-size") set_flags |= kPictUserSize;
        else if (a == "--header") set_flags |= kPictPrintHeader;
        else if (!a.empty() && a[0] != '-' && !file) file = a;
        else throw UsageError("unknown option for picture: " + a);
    }
    // --remove cannot be combined with a file, a lock change or any print option.
    if (remove && (file || lock || set_flags)) throw UsageError("--remove goes alone");
    if (remove) remove_picture(o.book, o.record);
    // The picture is attached with default Settings.
    if (file) refuse_if(attach_picture(o.book, o.record, *file, Settings{}));
    // The picture record is read after any remove or attach, so the printed line shows its current
    // state.
    PictureRecord rec = o.book.read_picture(o.record);
    // A lock change or print option needs a picture to apply to, including one attached just
    // before.
    if ((lock || set_flags) && picture_name(rec).empty()) throw StoreError("the recipe has no picture");
    // Print options can only be switched on here. The result is cast back to the 16-bit field.
    if (set_flags) rec.picture_flags = static_cast<std::int16_t>(rec.picture_flags | set_flags);
    // --lock sets the kPictLocked bit and --unlock clears it, leaving every other flag as it was.
    if (lock) rec.picture_flags = static_cast<std::int16_t>(*lock ? rec.picture_flags | kPictLocked
                                                                  : rec.picture_flags & ~kPictLocked);
    // The record is written back only when a lock or flag change was asked for; attaching and
    // removing are done by their own calls.
    if (lock || set_flags) o.book.write_picture(o.record, rec);
    print(picture_line(rec));
    return 0;
}

// Takes the directory, the record number and optionally a file or --remove. With only two
// arguments it just prints the current clip name.
int cmd_media(const Args& args) {
    if (args.size() < 2 || args.size() > 3) throw UsageError("media takes a directory, a record number and FILE or --remove");
    Opened o(args[0], args[1]);
    if (args.size() == 3) {
        // A third argument is either --remove or a file name not starting with a dash; any other
        // dash argument is refused.
        if (args[2] == "--remove") remove_media(o.book, o.record);
        else if (!args[2].empty() && args[2][0] != '-') refuse_if(attach_media(o.book, o.record, args[2]));
        else throw UsageError("unknown option for media: " + args[2]);
    }
    // The clip name is read after any change, so the printed name is the current one.
    std::string name = media_name(o.book.read_media(o.record));
    print(name.empty() ? "no media\n" : name + "\n");
    return 0;
}

// The search reports through messages; the tool says the same on standard error.
class StderrPrompter : public Prompter {
public:
    // The message text is written as it stands, with no encoding conversion, and answered Ok.
    Answer ask(const Message& m) override {
        std::fprintf(stderr, "%s\n", m.text.c_str());
        return Answer::Ok;
    }
};

// Takes exactly two arguments: the directory and either --attributes or --mode=N.
int cmd_pictures(const Args& args) {
    if (args.size() != 2) throw UsageError("pictures takes a directory and --mode N or --attributes");
    require_cookbook(args[0]);
    Cookbook book(args[0]);
    load_book(book);
    book.ensure_slot_files();
    std::string out;
    if (args[1] == "--attributes") {
        // Each attribute line is printed on its own line, and no search is run.
        for (const auto& line : picture_attribute_lines(book)) out += line + "\n";
        print(out);
        return 0;
    }
    // The mode must be written joined to the option; the value starts after the seven characters
    // of "--mode=", so "--mode=3" gives "3".
    if (args[1].rfind("--mode=", 0) != 0) throw UsageError("pictures takes --mode=N or --attributes");
    int mode = parse_int(args[1].substr(7), "mode");
    // Only 1 to 5 are accepted before the number is cast to PictureFind.
    if (mode < 1 || mode > 5) throw UsageError("--mode takes 1 to 5");
    MainList list;
    StderrPrompter prompter;
    // A failed search exits with status 1 and prints no list; its messages have already gone to
    // standard error.
    if (!find_by_picture_attributes(book, list, static_cast<PictureFind>(mode), prompter)) return 1;
    // Each matching recipe is added as one line in the main list format.
    for (const auto& row : list.rows) append_list_line(out, book, row.record);
    print(out);
    return 0;
}

KBXTOOL_COMMAND("picture",
                "  picture DIR RECORD [FILE | --remove] [--lock | --unlock] [--thumbnail]\n"
                "          [--last-page] [--directions] [--scanned] [--user-size] [--header]\n"
                "                          attach FILE as the recipe's picture (copied into the\n"
                "                          cookbook; at most 12 characters), remove it, lock it\n"
                "                          or switch print options on; prints the picture line\n",
                cmd_picture, 95);
KBXTOOL_COMMAND("media",
                "  media DIR RECORD [FILE | --remove]\n"
                "                          attach FILE as the recipe's sound or video clip\n"
                "                          (copied into the cookbook; at most 30 characters) or\n"
                "                          remove it; prints the clip's name\n",
                cmd_media, 96);
KBXTOOL_COMMAND("pictures",
                "  pictures DIR (--mode=N | --attributes)\n"
                "                          N 1 scanned, 2 with pictures, 3 both, 4 media, 5 all\n"
                "                          (media first): the recipes in the list format;\n"
                "                          --attributes: the picture and media attribute list\n",
                cmd_pictures, 97);

} // namespace
} // namespace kbxtool
