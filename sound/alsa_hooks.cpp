#include "sound/alsa_hooks.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace abacora {

namespace {

// The text is read as a tree, no more than it takes to find the hooks:
// - "#" starts a comment to the end of the line; "<...>" is an include,
//   which the caller follows; blanks, ",", ";" and "=" only part tokens.
// - A token is a string in '' or "" (a backslash takes the next character
//   as it is, and drops a new line) or a word: a run of anything else.
// - A key is a word or a string; its parts between dots name members
//   within members, each without its leading "!", "?", "+" or "-", so that
//   "a.b 1" and "a { b 1 }" are one. Members of one name are merged.
// - A value is a token, "{ key value ... }" or "[ value ... ]", whose
//   members are numbered in the order written.
// - Nesting deeper than any configuration does (64 levels, the parts of a
//   key counted) leaves the text unread, so that the read needs no more
//   stack than that.
// A hook is a member of a "@hooks"; its files are named by strings or by
// the functions that build them, "{ @func concat strings [ ... ] }",
// "{ @func getenv vars [ ... ] default ... }" and "{ @func datadir }".
constexpr std::size_t deepest_nesting = 64;
constexpr std::string_view separators = " \t\n\r\f\v,;=";
constexpr std::string_view punctuators = "{}[]'\"#<";
constexpr std::string_view operation_modes = "!?+-";
constexpr std::string_view hooks_id = "@hooks";

// Members in the order of their names, numbers by their value, so that
// an array's members are in the order written. A map, not a list: a
// hostile text of a megabyte of members must not take a member search each.
struct IdOrder {
    bool operator()(const std::string& a, const std::string& b) const {
        const bool a_number = is_number(a);
        const bool b_number = is_number(b);
        if (a_number != b_number) return a_number;
        if (a_number && a.size() != b.size()) return a.size() < b.size();
        return a < b;
    }
    static bool is_number(const std::string& id) {
        return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    }
};

struct Node {
    std::string value;
    std::map<std::string, std::unique_ptr<Node>, IdOrder> members;
};

const Node* find(const Node& node, const std::string& id) {
    const auto found = node.members.find(id);
    return found == node.members.end() ? nullptr : found->second.get();
}

Node& member(Node& node, std::string id) {
    std::unique_ptr<Node>& found = node.members[std::move(id)];
    if (!found) found = std::make_unique<Node>();
    return *found;
}

struct Token {
    enum Kind { end, string, open_compound, close_compound, open_array, close_array } kind;
    std::string text;
};

class Tokens {
public:
    // The includes passed over are added to `includes` when it is given.
    explicit Tokens(std::string_view text, std::vector<std::string>* includes = nullptr)
        : text_(text), includes_(includes) {}

    Token next() {
        skip_whitespace();
        if (at_ >= text_.size()) return {Token::end, ""};
        switch (const char c = text_[at_++]; c) {
            case '{': return {Token::open_compound, ""};
            case '}': return {Token::close_compound, ""};
            case '[': return {Token::open_array, ""};
            case ']': return {Token::close_array, ""};
            case '"':
            case '\'': return {Token::string, quoted(c)};
            default: --at_; return {Token::string, word()};
        }
    }

private:
    void skip_whitespace() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '#')
                skip_past('\n');
            else if (c == '<')
                include();
            else if (separators.find(c) != std::string_view::npos)
                ++at_;
            else
                return;
        }
    }
    void skip_past(char c) {
        const std::size_t found = text_.find(c, at_);
        at_ = found == std::string_view::npos ? text_.size() : found + 1;
    }
    // "<name>"; one without its ">" runs to the end and names nothing.
    void include() {
        const std::size_t end = text_.find('>', at_);
        if (end != std::string_view::npos && includes_ != nullptr)
            includes_->emplace_back(text_.substr(at_ + 1, end - at_ - 1));
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
    }
    std::string quoted(char quote) {
        std::string result;
        while (at_ < text_.size() && text_[at_] != quote) {
            if (text_[at_] == '\\' && ++at_ < text_.size() && text_[at_] == '\n') {
                ++at_;
                continue;
            }
            if (at_ < text_.size()) result += text_[at_++];
        }
        ++at_;
        return result;
    }
    std::string word() {
        const std::size_t start = at_;
        while (at_ < text_.size() && separators.find(text_[at_]) == std::string_view::npos &&
               punctuators.find(text_[at_]) == std::string_view::npos)
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    std::vector<std::string>* includes_;
    std::size_t at_ = 0;
};

class Parser {
public:
    explicit Parser(std::string_view text) : tokens_(text) {}

    // The whole text, or nothing when it nests deeper than a configuration
    // does. A closing bracket with nothing open is passed over.
    std::optional<Node> tree() {
        Node root;
        while (members(root, false, 0, false) != Token::end) continue;
        if (too_deep_) return std::nullopt;
        return root;
    }

private:
    // The members of `node`, `depth` deep, up to the closing bracket or the
    // end, whichever comes. Outside a "@hooks" a member is kept only while
    // it holds one, so that the tree holds no more than the hooks and the
    // way to them, however long the text.
    Token::Kind members(Node& node, bool array, std::size_t depth, bool in_hooks) {
        for (Token token = tokens_.next(); !too_deep_; token = tokens_.next()) {
            if (token.kind != Token::string && token.kind != Token::open_compound && token.kind != Token::open_array)
                return token.kind;
            if (array || token.kind != Token::string) {
                const std::string id = std::to_string(next_element_++);
                Node& element = member(node, id);
                value(token, element, depth + 1, in_hooks);
                if (!in_hooks && element.members.empty()) node.members.erase(id);
                continue;
            }
            const std::vector<std::string> parts = key_parts(token.text);
            std::vector<Node*> path{&node};
            for (const std::string& part : parts) path.push_back(&member(*path.back(), part));
            const Token next = tokens_.next();
            const bool has_value = next.kind == Token::string || next.kind == Token::open_compound ||
                                   next.kind == Token::open_array;
            const bool names_hooks = in_hooks || std::ranges::find(parts, hooks_id) != parts.end();
            if (has_value) value(next, *path.back(), depth + parts.size(), names_hooks);
            for (std::size_t part = parts.size(); !names_hooks && part > 0 && path[part]->members.empty(); --part)
                path[part - 1]->members.erase(parts[part - 1]);
            if (!has_value) return next.kind;
        }
        return Token::end;
    }

    void value(const Token& token, Node& node, std::size_t depth, bool in_hooks) {
        if (depth > deepest_nesting) too_deep_ = true;
        if (too_deep_) return;
        if (token.kind == Token::string)
            node.value = token.text;
        else
            members(node, token.kind == Token::open_array, depth, in_hooks);
    }

    static std::vector<std::string> key_parts(const std::string& key) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t dot = 0; dot != std::string::npos; start = dot + 1) {
            dot = key.find('.', start);
            std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!part.empty() && operation_modes.find(part.front()) != std::string_view::npos) part.erase(0, 1);
            parts.push_back(std::move(part));
        }
        return parts;
    }

    Tokens tokens_;
    // An array's members are numbered across the whole text, so that a
    // member never takes the number of one merged or passed over before.
    std::size_t next_element_ = 0;
    bool too_deep_ = false;
};

// The file name a value gives, or nothing when a function the check does
// not know builds it.
std::optional<std::string> name_of(const Node& node, const std::string& data_directory) {
    const Node* function = find(node, "@func");
    if (function == nullptr) return node.members.empty() ? std::optional(node.value) : std::nullopt;
    if (function->value == "datadir") return data_directory;
    if (function->value == "concat") {
        std::string name;
        if (const Node* strings = find(node, "strings"))
            for (const auto& [id, part] : strings->members) {
                const std::optional<std::string> text = name_of(*part, data_directory);
                if (!text) return std::nullopt;
                name += *text;
            }
        return name;
    }
    if (function->value == "getenv") {
        if (const Node* variables = find(node, "vars"))
            for (const auto& [id, variable] : variables->members)
                if (const char* value = std::getenv(variable->value.c_str()); value && *value) return value;
        const Node* fallback = find(node, "default");
        return fallback ? name_of(*fallback, data_directory) : "";
    }
    return std::nullopt;
}

// The names that a hook's "files" gives, one or a list of them, added to
// `names`; false when one of them is not known.
bool add_file_names(const Node& files, const std::string& data_directory, std::vector<std::string>& names) {
    std::vector<const Node*> values;
    if (files.members.empty() || find(files, "@func") != nullptr)
        values.push_back(&files);
    else
        for (const auto& [id, file] : files.members) values.push_back(file.get());
    for (const Node* value : values) {
        std::optional<std::string> name = name_of(*value, data_directory);
        if (!name) return false;
        names.push_back(std::move(*name));
    }
    return true;
}

// The names of the load hooks in `node` and in its members, added to
// `names`; false when one of them is not known.
bool add_loaded_names(const Node& node, const std::string& data_directory, std::vector<std::string>& names) {
    for (const auto& [id, child] : node.members) {
        if (id != hooks_id) {
            if (!add_loaded_names(*child, data_directory, names)) return false;
            continue;
        }
        for (const auto& [number, hook] : child->members) {
            const Node* function = find(*hook, "func");
            const Node* files = find(*hook, "files");
            if (function && function->value == "load" && files && !add_file_names(*files, data_directory, names))
                return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> included_names(std::string_view text) {
    std::vector<std::string> names;
    Tokens tokens(text, &names);
    while (tokens.next().kind != Token::end) continue;
    return names;
}

std::optional<std::vector<std::string>> hook_loaded_names(std::string_view text, const std::string& data_directory) {
    const std::optional<Node> tree = Parser(text).tree();
    std::vector<std::string> names;
    if (!tree || !add_loaded_names(*tree, data_directory, names)) return std::nullopt;
    return names;
}

}  // namespace abacora
