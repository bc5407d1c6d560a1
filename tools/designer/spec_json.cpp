/*
 * Turns the text of a JSON specification into a DesignRequest, adding to the caller's list a
 * problem for each field that is wrong. request_from_json parses the text, requires an object
 * holding a specification object, and hands the parts to a Reader that writes into that same list.
 * The type is read before the bands because it decides whether a band carries a gain or a slope,
 * and the top-level length and bits take precedence over those of an exported design. A wrong
 * field does not stop the reading, so one pass can report several. Ranges are left to build_spec,
 * which reports them with the field paths stored here.
 */
#include "designer/spec_json.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "designer/command_line.h"
#include "design/records.h"

namespace pmfir::designer {

namespace {

using Json = nlohmann::json;

struct Reader {
    Problems& problems;

    void problem(const std::string& where, const std::string& message) { problems.push_back({where, message}); }

    // Every key of an object must be one it may hold: a misspelt field is
    // refused rather than silently left at its default.
    void known_keys(const Json& object, const std::string& where, const std::set<std::string>& keys) {
        // The path is built from the enclosing object: a key "gian" in the first band is reported
        // as specification.bands[0].gian, while a top-level key, with an empty `where`, stands
        // alone.
        for (const auto& [key, value] : object.items()) {
            if (keys.count(key) == 0) problem(where.empty() ? key : where + "." + key, "unknown field");
        }
    }

    bool number(const Json& object, const std::string& key, const std::string& where, Value& value) {
        // The path is stored before the value is looked up, so even a missing field leaves a Value
        // that later messages can point to. On failure the number itself is left as it was.
        value.where = where;
        const auto it = object.find(key);
        if (it == object.end()) {
            problem(where, "missing");
            return false;
        }
        if (!it->is_number()) {
            problem(where, "not a number: " + it->dump());
            return false;
        }
        value.number = it->get<double>();
        return true;
    }

    void type(const Json& spec, DesignRequest& request) {
        request.type_where = "specification.type";
        const auto it = spec.find("type");
        if (it == spec.end()) {
            problem(request.type_where, "missing");
        } else if (it->is_string()) {
            // type_named answers 0 for a name it does not know, and that 0 stays in the request,
            // where specification() takes it as the sign to skip the bands.
            request.type = type_named(it->get<std::string>());
            if (request.type == 0) problem(request.type_where, "unknown filter type " + it->dump());
        } else if (it->is_number_integer() && it->get<std::int64_t>() >= LOWPASS &&
                   it->get<std::int64_t>() <= HILBERT_TRANSFORMER) {
            // The range is compared in 64 bits before narrowing. Narrowed first, 2^32 + LOWPASS
            // would pass for LOWPASS.
            request.type = static_cast<std::int32_t>(it->get<std::int64_t>());
        } else {
            problem(request.type_where, "unknown filter type " + it->dump());
        }
    }

    // Appends the band only when each of its numbers could be read. An unknown key or the other
    // type's gain or slope is reported without holding the band back, as the problem already makes
    // the whole reading fail.
    void band(const Json& b, const std::string& where, DesignRequest& request) {
        if (!b.is_object()) {
            problem(where, "not an object");
            return;
        }
        known_keys(b, where, {"lower_edge_khz", "upper_edge_khz", "gain", "slope", "ripple"});
        BandRequest band;
        band.where = where;
        bool ok = number(b, "lower_edge_khz", where + ".lower_edge_khz", band.lower);
        // number() stands to the left of `&& ok` so that it runs even after an earlier failure.
        // The other way round, the first bad field would hide the problems of the fields after it.
        ok = number(b, "upper_edge_khz", where + ".upper_edge_khz", band.upper) && ok;
        const char* value_key = request.type == DIFFERENTIATOR ? "slope" : "gain";
        const char* other_key = request.type == DIFFERENTIATOR ? "gain" : "slope";
        if (b.contains(other_key)) problem(where + "." + other_key, std::string("a ") + (request.type == DIFFERENTIATOR ? "differentiator's band has a slope" : "band of this type has a gain"));
        // A band without its gain or slope is no problem here: the value stays empty, and
        // build_spec asks for it where the type needs one, for a multiband filter or a
        // differentiator.
        if (b.contains(value_key)) {
            // The optional must hold a Value before number() can be given a reference to it.
            band.value = Value{};
            ok = number(b, value_key, where + "." + value_key, *band.value) && ok;
        }
        ok = number(b, "ripple", where + ".ripple", band.ripple) && ok;
        if (ok) request.bands.push_back(band);
    }

    void specification(const Json& spec, DesignRequest& request) {
        known_keys(spec, "specification", {"type", "sampling_khz", "nyquist_khz", "grid_density", "bands"});
        type(spec, request);
        number(spec, "sampling_khz", "specification.sampling_khz", request.sampling);
        if (spec.contains("nyquist_khz")) {
            Value nyquist;
            // Both sides are compared as singles. Halving is exact in binary, so 44.1 with 22.05
            // agrees although neither decimal has an exact single.
            if (number(spec, "nyquist_khz", "specification.nyquist_khz", nyquist) &&
                static_cast<float>(nyquist.number) != static_cast<float>(request.sampling.number) / 2.0f) {
                problem(nyquist.where, "is not half the sampling frequency");
            }
        }
        if (spec.contains("grid_density")) {
            request.grid_density = Value{};
            number(spec, "grid_density", "specification.grid_density", *request.grid_density);
        }
        request.bands_where = "specification.bands";
        const auto bands = spec.find("bands");
        if (bands == spec.end()) {
            problem(request.bands_where, "missing band");
        } else if (!bands->is_array()) {
            problem(request.bands_where, "not an array");
        } else if (request.type != 0) {
            // Bands are read only for a known type, since without one it is undecided whether gain
            // or slope is the right key. Their indices in messages count from 0.
            for (std::size_t k = 0; k < bands->size(); ++k)
                band((*bands)[k], request.bands_where + "[" + std::to_string(k) + "]", request);
        }
    }

    // Serves both the top-level length and the design's, with `where` telling them apart. A number
    // is kept as the double it was, without rounding or a range check; build_spec does both.
    void length(const Json& j, const std::string& where, LengthRequest& length) {
        if (j.is_string() && j.get<std::string>() == "auto") {
            length.mode = LengthMode::Auto;
        } else if (j.is_string() && j.get<std::string>() == "min") {
            length.mode = LengthMode::Min;
        } else if (j.is_number()) {
            length.mode = LengthMode::Fixed;
            length.fixed = {j.get<double>(), where};
        } else {
            problem(where, "not a number, \"auto\" or \"min\": " + j.dump());
        }
    }

    void bits(const Json& j, const std::string& where, DesignRequest& request) {
        if (!j.is_number()) {
            problem(where, "not a number: " + j.dump());
            return;
        }
        request.bits = Value{j.get<double>(), where};
    }

    // The export's design and quantization, whose length and bits stand
    // where the object does not give its own.
    void exported(const Json& top, DesignRequest& request) {
        // The presence of a top-level length decides, not its validity: a wrong one is reported,
        // and the design's is still not used in its place.
        if (!top.contains("length")) {
            if (const auto d = top.find("design"); d != top.end()) {
                if (!d->is_object() || !d->contains("length")) {
                    problem("design.length", "missing");
                } else {
                    length((*d)["length"], "design.length", request.length);
                }
            }
        }
        // A top-level bits of null counts as given. request_from_json sets nothing for it and the
        // quantization's bits are not read, so an exported quantized design can be requested again
        // without quantization.
        if (!top.contains("bits")) {
            if (const auto q = top.find("quantization"); q != top.end() && !q->is_null()) {
                if (!q->is_object() || !q->contains("bits")) {
                    problem("quantization.bits", "missing");
                } else {
                    bits((*q)["bits"], "quantization.bits", request);
                }
            }
        }
    }
};

}  // namespace

bool request_from_json(std::string_view text, DesignRequest& request, Problems& problems) {
    // The list may already hold problems from elsewhere, so success is judged by whether it grew,
    // not by whether it is empty. When the result is false the request may be partly filled.
    const std::size_t before = problems.size();
    Reader r{problems};
    Json top;
    try {
        top = Json::parse(text);
    } catch (const Json::parse_error& e) {
        r.problem("", "not valid JSON (at byte " + std::to_string(e.byte) + ")");
        return false;
    } catch (const Json::out_of_range&) {
        // The parser throws this, and not a parse_error, for a well-formed number too large for a
        // double, such as 1e999.
        r.problem("", "not valid JSON (a number beyond the range of doubles)");
        return false;
    }
    if (!top.is_object()) {
        r.problem("", "not a JSON object");
        return false;
    }
    // The taps of an export are accepted as known fields but not read: the filter is designed anew
    // from its specification.
    r.known_keys(top, "", {"specification", "length", "bits", "engine", "design", "unquantized_taps", "taps",
                           "quantization"});
    const auto spec = top.find("specification");
    if (spec == top.end() || !spec->is_object()) {
        r.problem("specification", spec == top.end() ? "missing" : "not an object");
        return false;
    }
    r.specification(*spec, request);
    if (const auto l = top.find("length"); l != top.end()) r.length(*l, "length", request.length);
    if (const auto b = top.find("bits"); b != top.end() && !b->is_null()) r.bits(*b, "bits", request);
    if (const auto e = top.find("engine"); e != top.end()) {
        // Comparing a JSON value that is not a string with a string gives false, so a number or
        // null ends up in the last branch and is reported.
        if (*e == "single") {
            request.engine = Engine::Single;
        } else if (*e == "double") {
            request.engine = Engine::Double;
        } else {
            r.problem("engine", "not \"single\" or \"double\": " + e->dump());
        }
    }
    r.exported(top, request);
    // A `design` object marks edges that have already been through the engine. build_spec then
    // looks for the edge whose quotient by the sampling frequency is the fraction designed with,
    // instead of taking the recorded edge as typed.
    request.edges_as_designed = top.contains("design");
    return problems.size() == before;
}

}  // namespace pmfir::designer
