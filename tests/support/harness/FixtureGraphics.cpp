// Fixture writers for sprite sheets (format-2 property lists) and text bitmap fonts.
#include "support/harness/XmlText.h"
#include "support/harness/FixtureTree.h"

#include <sstream>

namespace engine::test {
namespace {

std::string withExtension(const std::string& path, const std::string& extension) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const bool hasDot = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasDot ? path.substr(0, dot) : path) + extension;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}


}  // namespace

std::string FixtureTree::sheet(const std::string& plist, const std::vector<SheetFrame>& frames, const Size& textureSize,
                               bool writeImage, Where where) {
    const std::string image = withExtension(plist, ".png");
    const int texW = static_cast<int>(textureSize.width);
    const int texH = static_cast<int>(textureSize.height);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    int x = 0;
    for (const SheetFrame& f : frames) {
        xml << "<key>" << xmlEscaped(f.name) << "</key>\n<dict>\n"
            << "<key>frame</key><string>{{" << x << ",0},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>offset</key><string>{0,0}</string>\n"
            << "<key>rotated</key><false/>\n"
            << "<key>sourceColorRect</key><string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
            << "<key>sourceSize</key><string>{" << f.w << "," << f.h << "}</string>\n"
            << "</dict>\n";
        x += f.w;
    }
    xml << "</dict>\n<key>metadata</key>\n<dict>\n"
        << "<key>format</key><integer>2</integer>\n"
        << "<key>textureFileName</key><string>" << xmlEscaped(baseName(image)) << "</string>\n"
        << "<key>size</key><string>{" << texW << "," << texH << "}</string>\n"
        << "</dict>\n</dict>\n</plist>\n";
    if (writeImage) png(image, texW, texH, where);
    return file(plist, xml.str(), where);
}

std::string FixtureTree::fnt(const std::string& relative, int lineHeight, int asciiAdvance, int otherAdvance,
                             int firstChar, int lastChar, Where where) {
    std::ostringstream text;
    const int count = lastChar >= firstChar ? lastChar - firstChar + 1 : 0;
    text << "info face=\"fixture\" size=" << lineHeight << " bold=0 italic=0 charset=\"\" unicode=1\n"
         << "common lineHeight=" << lineHeight << " base=" << lineHeight << " scaleW=256 scaleH=256 pages=1\n"
         << "page id=0 file=\"" << baseName(withExtension(relative, ".png")) << "\"\n"
         << "chars count=" << count << "\n";
    for (int c = firstChar; c <= lastChar; ++c) {
        const int advance = c < 0x80 ? asciiAdvance : otherAdvance;
        text << "char id=" << c << " x=0 y=0 width=" << advance << " height=" << lineHeight
             << " xoffset=0 yoffset=0 xadvance=" << advance << " page=0 chnl=15\n";
    }
    return file(relative, text.str(), where);
}

}  // namespace engine::test
