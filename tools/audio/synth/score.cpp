/*
 * Builds a Score from parsed text sections in a single forward pass. Instrument names become
 * indices into score.instruments as they are read, so an instrument must stand above any 'like',
 * kit or pattern line that uses it, and a kit above the patterns that play its hits. The order
 * list may name patterns that come later, so parse_score checks it once all sections are read.
 * Errors throw with the origin and a line, so a caller never receives a half-built score.
 */
#include "synth/score.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

namespace audio {
namespace {

struct Parser {
  const SourceText& src;
  Score score;
  std::map<std::string, int> instrument_index;
  std::map<std::string, int> kit;  // hit name -> instrument

  [[noreturn]] void fail(int line, const std::string& what) { fail_at(src.origin, line, what); }
  double number(const Entry& e) { return to_number(src.origin, e); }

  void header(const Section& s) {
    for (const Entry& e : s.entries) {
      const std::pair<const char*, double*> numbers[] = {
          {"tempo", &score.tempo}, {"level", &score.level},     {"loudness", &score.loudness},
          {"tail", &score.tail},   {"fade_in", &score.fade_in}, {"fade_out", &score.fade_out},
      };
      auto number_key = std::find_if(std::begin(numbers), std::end(numbers),
                                     [&](const auto& n) { return e.key == n.first; });
      if (number_key != std::end(numbers)) {
        *number_key->second = number(e);
      } else if (e.key == "steps_per_beat") {
        // The cast drops fractions: 4.9 becomes 4, and 0.5 becomes 0, which the check after the
        // loop rejects.
        score.steps_per_beat = static_cast<int>(number(e));
      } else if (e.key == "title") {
        // The title is accepted but not stored.
        continue;
      } else if (e.key == "loop") {
        if (e.value != "yes" && e.value != "no") fail(e.line, "loop is 'yes' or 'no'");
        score.loop = e.value == "yes";
      } else if (e.key == "echo") {
        auto w = split_words(e.value);
        if (w.size() != 2) fail(e.line, "echo wants 'seconds feedback'");
        // Each word is wrapped in an Entry of its own so that a bad number is reported under the
        // echo key and its line.
        score.echo_time = number(Entry{e.key, w[0], e.line});
        score.echo_feedback = number(Entry{e.key, w[1], e.line});
        // With feedback at 1 the repeats would never fade, and echo_tail() would divide by log(1),
        // which is 0.
        if (score.echo_time <= 0 || score.echo_feedback < 0 || score.echo_feedback >= 1)
          fail(e.line, "echo time must be above 0 and feedback in [0, 1)");
      } else if (e.key == "order") {
        // Entries are appended, so several order lines join into one list.
        for (const std::string& w : split_words(e.value))
          score.order.push_back(order_entry(w, e.line));
      } else {
        fail(e.line, "unknown key '" + e.key + "'");
      }
    }
    // These checks wait until the whole header is read because defaults may stand in for missing
    // keys. step_seconds() divides by both values.
    if (score.tempo <= 0 || score.steps_per_beat <= 0)
      fail(s.line, "tempo and steps_per_beat must be above 0");
    if (score.level <= 0 || score.level > 1) fail(s.line, "level must be in (0, 1]");
    if (score.loudness < 0 || score.loudness > 0.5) fail(s.line, "loudness must be in [0, 0.5]");
  }

  OrderEntry order_entry(const std::string& word, int line) {
    // "b+5" splits into pattern "b" and transpose 5, the sign staying with the number. Without a
    // sign the whole word is the name. A pattern whose own name contains '+' or '-' can therefore
    // not be ordered.
    auto sign = word.find_first_of("+-");
    OrderEntry o{word.substr(0, sign), 0};
    if (sign != std::string::npos)
      o.transpose = static_cast<int>(number(Entry{"order", word.substr(sign), line}));
    return o;
  }

  void instrument(const Section& s) {
    if (s.name.empty()) fail(s.line, "an instrument needs a name");
    if (instrument_index.count(s.name)) fail(s.line, "instrument '" + s.name + "' defined twice");
    Instrument in;
    // The default seed is the instrument's position, counted from 1, so instruments differ unless
    // the text says otherwise.
    in.seed = static_cast<std::uint32_t>(score.instruments.size() + 1);
    for (const Entry& e : s.entries) {
      if (e.key == "like") {
        // This replaces every field set so far, the seed included, so 'like' belongs on the first
        // line and later lines adjust the copy.
        auto it = instrument_index.find(e.value);
        if (it == instrument_index.end())
          fail(e.line, "'like' names unknown instrument '" + e.value + "'");
        in = score.instruments[static_cast<std::size_t>(it->second)];
      } else if (e.key == "wave") {
        auto w = wave_from_name(e.value);
        if (!w) fail(e.line, "unknown wave '" + e.value + "'");
        in.wave = *w;
      } else if (e.key == "seed") {
        in.seed = static_cast<std::uint32_t>(number(e));
      } else if (double* field = number_field(in, e.key)) {
        *field = number(e);
      } else {
        fail(e.line, "unknown key '" + e.key + "'");
      }
    }
    // The name is set after the loop because 'like' copies the other instrument's name too.
    in.name = s.name;
    // NoteEnvelope divides by decay, hence strictly above 0; a release of 0 is handled there as an
    // instant stop.
    if (in.attack < 0 || in.decay <= 0 || in.release < 0 || in.sustain < 0 || in.sustain > 1)
      fail(s.line, "want attack, release >= 0, decay > 0 and sustain in [0, 1]");
    instrument_index[s.name] = static_cast<int>(score.instruments.size());
    score.instruments.push_back(in);
  }

  // Returns a pointer into the given instrument for the caller to write through, or null for an
  // unknown key, which instrument() turns into an error.
  static double* number_field(Instrument& in, const std::string& key) {
    const std::pair<const char*, double*> fields[] = {
        {"duty", &in.duty},
        {"detune", &in.detune},
        {"transpose", &in.transpose},
        {"pitch", &in.pitch},
        {"attack", &in.attack},
        {"decay", &in.decay},
        {"sustain", &in.sustain},
        {"release", &in.release},
        {"slide", &in.slide},
        {"vibrato_depth", &in.vibrato_depth},
        {"vibrato_rate", &in.vibrato_rate},
        {"vibrato_delay", &in.vibrato_delay},
        {"lowpass", &in.lowpass},
        {"resonance", &in.resonance},
        {"lowpass_env", &in.lowpass_env},
        {"lowpass_decay", &in.lowpass_decay},
        {"highpass", &in.highpass},
        {"volume", &in.volume},
        {"pan", &in.pan},
        {"echo", &in.echo},
    };
    for (const auto& [name, field] : fields)
      if (key == name) return field;
    return nullptr;
  }

  void kit_section(const Section& s) {
    for (const Entry& e : s.entries) {
      auto it = instrument_index.find(e.value);
      if (it == instrument_index.end())
        fail(e.line, "kit hit '" + e.key + "' names unknown instrument '" + e.value + "'");
      // item() tries a word as a note first, so a hit with such a name could never be reached.
      if (parse_note(e.key)) fail(e.line, "kit hit '" + e.key + "' reads as a note");
      kit[e.key] = it->second;
    }
  }

  static std::optional<int> parse_note(const std::string& t) {
    // Semitones above c, indexed by letter from a; the octave number changes at c, so a and b are
    // the highest entries.
    static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (t.size() < 2 || t[0] < 'a' || t[0] > 'g') return std::nullopt;
    int semitone = kOffsets[t[0] - 'a'];
    std::size_t pos = 1;
    // The second 'b' is a flat only if something follows it: "bb2" gives 12 * 3 + 11 - 1 = 46,
    // while "b2" goes straight to its digit. "c4" gives 12 * 5 + 0 = 60.
    if (t[pos] == '#')
      ++semitone, ++pos;
    else if (t[pos] == 'b' && pos + 1 < t.size())
      --semitone, ++pos;
    // Exactly one digit must remain, so octaves run from 0 to 9.
    if (pos + 1 != t.size() || !std::isdigit(static_cast<unsigned char>(t[pos])))
      return std::nullopt;
    return 12 * (t[pos] - '0' + 1) + semitone;
  }

  StepItem item(const std::string& word, int channel_instrument, int line) {
    std::string t = word;
    double velocity = 1;
    // The accent mark is removed before lookup, so "k!" finds the hit "k"; error messages keep the
    // full word.
    if (!t.empty() && (t.back() == '!' || t.back() == '?')) {
      velocity = t.back() == '!' ? 1.3 : 0.5;
      t.pop_back();
    }
    if (auto midi = parse_note(t)) {
      if (channel_instrument < 0)
        fail(line, "note '" + word + "' on a channel that is not an instrument");
      return StepItem{StepItem::kNote, *midi, channel_instrument, velocity};
    }
    auto hit = kit.find(t);
    if (hit == kit.end()) fail(line, "'" + word + "' is neither a note nor a kit hit");
    return StepItem{StepItem::kHit, 0, hit->second, velocity};
  }

  void pattern(const Section& s) {
    if (s.name.empty()) fail(s.line, "a pattern needs a name");
    if (score.patterns.count(s.name)) fail(s.line, "pattern '" + s.name + "' defined twice");
    Pattern p;
    for (const Entry& e : s.entries) {
      auto inst = instrument_index.find(e.key);
      // -1 marks a channel not named after an instrument. It may still hold kit hits, and item()
      // refuses notes on it.
      const int channel_instrument = inst == instrument_index.end() ? -1 : inst->second;
      std::vector<Step>& steps = p.channels[e.key];  // a repeated line continues the channel
      for (const std::string& word : split_words(e.value)) {
        if (word == "|") continue;
        Step step;
        if (word == ".")
          step.kind = Step::kHold;
        else if (word == "-")
          step.kind = Step::kOff;
        else {
          step.kind = Step::kPlay;
          std::size_t begin = 0;
          // For "c4+e4+g4" the loop adds c4 and e4, and the line after it adds g4. An empty part,
          // as in "c4+", reaches item() as an empty word and is rejected there.
          for (std::size_t plus; (plus = word.find('+', begin)) != std::string::npos;
               begin = plus + 1)
            step.items.push_back(
                item(word.substr(begin, plus - begin), channel_instrument, e.line));
          step.items.push_back(item(word.substr(begin), channel_instrument, e.line));
        }
        steps.push_back(step);
      }
    }
    for (const auto& [name, steps] : p.channels) {
      if (p.steps == 0) p.steps = static_cast<int>(steps.size());
      if (static_cast<int>(steps.size()) != p.steps)
        fail(s.line, "pattern '" + s.name + "': channel '" + name + "' has " +
                         std::to_string(steps.size()) + " steps, others " +
                         std::to_string(p.steps));
    }
    if (p.steps == 0) fail(s.line, "pattern '" + s.name + "' is empty");
    score.patterns[s.name] = std::move(p);
  }
};

}  // namespace

int Score::total_steps() const {
  int n = 0;
  // A pattern counts once for each time it is ordered: a, a, b with 16, 16 and 8 steps make 40.
  for (const OrderEntry& o : order) n += patterns.at(o.pattern).steps;
  return n;
}

Score parse_score(const SourceText& src) {
  Parser p{src, {}, {}, {}};
  for (const Section& s : src.sections) {
    // The empty kind belongs to the section that parse_sections opens before any bracketed line.
    if (s.kind.empty())
      p.header(s);
    else if (s.kind == "instrument")
      p.instrument(s);
    else if (s.kind == "kit")
      p.kit_section(s);
    else if (s.kind == "pattern")
      p.pattern(s);
    else
      p.fail(s.line, "unknown section [" + s.kind + "]");
  }
  if (p.score.order.empty()) p.fail(1, "no order: the score plays nothing");
  for (const OrderEntry& o : p.score.order)
    if (!p.score.patterns.count(o.pattern))
      p.fail(1, "order names unknown pattern '" + o.pattern + "'");
  return p.score;
}

}  // namespace audio
