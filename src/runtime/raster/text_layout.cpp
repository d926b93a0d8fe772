/*
 * Splits text into paragraphs at "\n", then either reports each whole or hands it to a
 * ParagraphWrapper that gathers words into lines. Widths come from summing glyph advances over
 * decoded UTF-8 code points. Lines are passed to the callback as views into the original text, so
 * nothing is copied and they live no longer than it does.
 */
#include "runtime/raster/text_layout.hpp"

namespace rt::raster {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

int glyph_advance(const Font& font, std::uint32_t cp) {
  const Glyph* g = font.glyph(cp);
  return g ? g->xadvance : 0;
}

// Greedy wrapping of one paragraph (text without "\n").
class ParagraphWrapper {
 public:
  ParagraphWrapper(const Font& font, std::string_view p, double wrap,
                   FunctionRef<void(const TextLine&)> emit)
      : font_(font), p_(p), wrap_(wrap), emit_(emit), space_(glyph_advance(font, ' ')) {}

  int run() {
    std::size_t i = 0;
    for (;;) {
      std::size_t j = p_.find(' ', i);
      if (j == std::string_view::npos) j = p_.size();
      add_word(i, j);
      if (j == p_.size()) break;
      i = j + 1;
    }
    emit(start_, end_, width_);
    return lines_;
  }

 private:
  void add_word(std::size_t i, std::size_t j) {
    const int word = advance_width(font_, p_.substr(i, j - i));
    // With width_ 30, a space of 4, a word of 20 and a wrap of 50, the sum 54 is too wide, so the
    // line goes out without the word.
    if (started_ && width_ + space_ + word > wrap_) {
      emit(start_, end_, width_);
      started_ = false;
      just_wrapped_ = true;
    }
    if (!started_) {
      // Spaces where a line was broken are not carried to the next line.
      if (just_wrapped_ && i == j) return;
      just_wrapped_ = false;
      start_ = i;
      width_ = 0;
      if (word > wrap_) return break_word(i, j);
      end_ = j;
      width_ = word;
      started_ = true;
      return;
    }
    // Only the end moves, so the line's view takes in the spaces between its words. Two spaces in
    // a row arrive here as an empty word and add one more space of width.
    end_ = j;
    width_ += space_ + word;
  }

  // Fills lines with as many characters as fit (at least one each); the rest
  // of the word starts the current line.
  void break_word(std::size_t i, std::size_t j) {
    std::size_t k = i;
    int w = 0;
    while (k < j) {
      std::size_t next = k;
      const int adv = glyph_advance(font_, next_code_point(p_, next));
      // The k > start_ test lets a line's first character through even when it alone is too wide;
      // without it the loop would emit empty lines forever. With a wrap of 10 and advances of 6,
      // each character gets its own line.
      if (k > start_ && w + adv > wrap_) {
        emit(start_, k, w);
        start_ = k;
        w = 0;
      }
      w += adv;
      k = next;
    }
    end_ = j;
    // The remainder stays open rather than being emitted, so the next word can still join it.
    width_ = w;
    started_ = true;
  }

  void emit(std::size_t a, std::size_t b, int w) {
    emit_(TextLine{p_.substr(a, b - a), w});
    ++lines_;
  }

  const Font& font_;
  std::string_view p_;
  double wrap_;
  FunctionRef<void(const TextLine&)> emit_;
  int space_;
  std::size_t start_ = 0, end_ = 0;
  int width_ = 0;
  bool started_ = false, just_wrapped_ = false;
  int lines_ = 0;
};

}  // namespace

std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t extra = 0;
  std::uint32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07;
  }
  // The lead byte and its extra bytes must all be present, which keeps the reads below inside s.
  // The bytes E2 82 AC start with cp 2, then give 130, then 8364, which is U+20AC.
  bool ok = extra != 0 && s.size() - i > extra;
  for (std::size_t k = 1; ok && k <= extra; ++k) {
    ok = (byte(i + k) & 0xC0) == 0x80;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (!ok) {
    ++i;
    return kReplacement;
  }
  i += 1 + extra;
  return cp;
}

int advance_width(const Font& font, std::string_view s) {
  int w = 0;
  for (std::size_t i = 0; i < s.size();) w += glyph_advance(font, next_code_point(s, i));
  return w;
}

int layout_text(const Font& font, std::string_view s, double wrap_width,
                FunctionRef<void(const TextLine&)> line) {
  int lines = 0;
  // A trailing "\n" leaves one more, empty paragraph: "a\n" without wrapping reports two lines.
  for (std::size_t start = 0;;) {
    std::size_t stop = s.find('\n', start);
    const bool last = stop == std::string_view::npos;
    if (last) stop = s.size();
    const std::string_view paragraph = s.substr(start, stop - start);
    if (wrap_width < 0) {
      line(TextLine{paragraph, advance_width(font, paragraph)});
      ++lines;
    } else {
      lines += ParagraphWrapper(font, paragraph, wrap_width, line).run();
    }
    if (last) return lines;
    start = stop + 1;
  }
}

}  // namespace rt::raster
