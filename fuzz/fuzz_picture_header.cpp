// The picture headers the print surfaces read to size a recipe's picture
// (JPEG, PNG, GIF, BMP), and the JPEG embedded into a PDF as it is.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "printing/layout_surface.hpp"
#include "printing/pdf_surface.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/fuzz_picture_header." + std::to_string(::getpid());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)sap::picture_file_size(path);
    sap::PdfSurface pdf;
    if (pdf.picture_size(path)) pdf.draw_picture(path, 100, 100, 1440, 1440);
    (void)pdf.bytes();
    std::remove(path.c_str());
    return 0;
}
