// FixtureTree::tmx: TMX maps for tests, with layer data in every encoding the reader takes.
#include "support/harness/XmlText.h"
#include "support/harness/FixtureTree.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <sstream>
#include <stdexcept>

namespace engine::test {
namespace {


std::string littleEndian(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((g >> (8 * k)) & 0xFF));
    }
    return out;
}

std::string compressed(const std::string& raw, bool gzip) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("fixture: deflateInit2 failed");
    }
    std::string out(deflateBound(&zs, static_cast<uLong>(raw.size())) + 32, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
    zs.avail_in = static_cast<uInt>(raw.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    const int ret = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (ret != Z_STREAM_END) throw std::runtime_error("fixture: deflate failed");
    return out;
}

std::string base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

void writeProperties(std::ostringstream& xml, const std::vector<std::pair<std::string, std::string>>& props,
                     const char* indent) {
    if (props.empty()) return;
    xml << indent << "<properties>\n";
    for (const auto& [k, v] : props) {
        xml << indent << " <property name=\"" << xmlEscaped(k) << "\" value=\"" << xmlEscaped(v) << "\"/>\n";
    }
    xml << indent << "</properties>\n";
}

void writeData(std::ostringstream& xml, const TmxLayerFixture& layer, int width) {
    switch (layer.encoding) {
    case TmxEncoding::Csv:
        xml << "  <data encoding=\"csv\">\n";
        for (size_t i = 0; i < layer.gids.size(); ++i) {
            xml << layer.gids[i];
            if (i + 1 < layer.gids.size()) xml << ',';
            if (width > 0 && (i + 1) % static_cast<size_t>(width) == 0) xml << '\n';
        }
        xml << "\n  </data>\n";
        break;
    case TmxEncoding::Base64:
        xml << "  <data encoding=\"base64\">\n   " << base64(littleEndian(layer.gids)) << "\n  </data>\n";
        break;
    case TmxEncoding::Base64Zlib:
        xml << "  <data encoding=\"base64\" compression=\"zlib\">\n   "
            << base64(compressed(littleEndian(layer.gids), false)) << "\n  </data>\n";
        break;
    case TmxEncoding::Base64Gzip:
        xml << "  <data encoding=\"base64\" compression=\"gzip\">\n   "
            << base64(compressed(littleEndian(layer.gids), true)) << "\n  </data>\n";
        break;
    case TmxEncoding::Tiles:
        xml << "  <data>\n";
        for (uint32_t g : layer.gids) xml << "   <tile gid=\"" << g << "\"/>\n";
        xml << "  </data>\n";
        break;
    }
}

}  // namespace

std::string FixtureTree::tmx(const std::string& relative, const TmxFixture& map, Where where) {
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<map version=\"1.0\" orientation=\"" << xmlEscaped(map.orientation) << "\" renderorder=\"right-down\""
        << " width=\"" << map.width << "\" height=\"" << map.height << "\" tilewidth=\"" << map.tileW
        << "\" tileheight=\"" << map.tileH << "\"";
    if (map.orientation == "staggered") {
        xml << " staggeraxis=\"y\" staggerindex=\"" << xmlEscaped(map.staggerIndex) << "\"";
    }
    xml << " nextobjectid=\"1\">\n";
    writeProperties(xml, map.properties, " ");
    if (map.tilesetSource.empty()) {
        xml << " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" << map.tileW << "\" tileheight=\"" << map.tileH
            << "\">\n  <image source=\"tiles.png\" width=\"" << map.tileW * 8 << "\" height=\"" << map.tileH * 8
            << "\"/>\n </tileset>\n";
    } else {
        xml << " <tileset firstgid=\"1\" source=\"" << xmlEscaped(map.tilesetSource) << "\"/>\n";
    }
    for (const TmxLayerFixture& layer : map.layers) {
        xml << " <layer name=\"" << xmlEscaped(layer.name) << "\" width=\"" << map.width << "\" height=\""
            << map.height << "\">\n";
        writeProperties(xml, layer.properties, "  ");
        writeData(xml, layer, map.width);
        xml << " </layer>\n";
    }
    for (const TmxObjectGroupFixture& group : map.objectGroups) {
        xml << " <objectgroup name=\"" << xmlEscaped(group.name) << "\">\n";
        writeProperties(xml, group.properties, "  ");
        int id = 1;
        for (const TmxObjectFixture& o : group.objects) {
            xml << "  <object id=\"" << id++ << "\"";
            if (!o.name.empty()) xml << " name=\"" << xmlEscaped(o.name) << "\"";
            xml << " x=\"" << o.x << "\" y=\"" << o.y << "\"";
            if (o.w != 0) xml << " width=\"" << o.w << "\"";
            if (o.h != 0) xml << " height=\"" << o.h << "\"";
            xml << ">\n";
            writeProperties(xml, o.properties, "   ");
            if (!o.points.empty()) {
                xml << "   <" << (o.polyline ? "polyline" : "polygon") << " points=\"";
                for (size_t i = 0; i < o.points.size(); ++i) {
                    xml << (i ? " " : "") << o.points[i].x << "," << o.points[i].y;
                }
                xml << "\"/>\n";
            }
            xml << "  </object>\n";
        }
        xml << " </objectgroup>\n";
    }
    xml << "</map>\n";
    return file(relative, xml.str(), where);
}

}  // namespace engine::test
