#include "animpane/GifCheck.h"

#include <stdint.h>
#include <string.h>

#include <vector>

namespace {

// Bytes read front to back; every read says whether the bytes were there.
class Reader
{
public:
    Reader(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Byte(unsigned int& value)
    {
        if (m_pos >= m_size)
            return false;
        value = m_data[m_pos++];
        return true;
    }
    bool Word(unsigned int& value)
    {
        unsigned int low, high;
        if (!Byte(low) || !Byte(high))
            return false;
        value = low | (high << 8);
        return true;
    }
    bool Skip(size_t count)
    {
        if (count > m_size - m_pos)
            return false;
        m_pos += count;
        return true;
    }
    // Sub-blocks up to their empty terminator; their bytes are appended to
    // out, with where each lies, when out is given.
    bool SubBlocks(std::vector<unsigned char>* out, std::vector<size_t>* at)
    {
        for (;;)
        {
            unsigned int length;
            if (!Byte(length))
                return false;
            if (length == 0)
                return true;
            if (length > m_size - m_pos)
                return false;
            if (out)
            {
                out->insert(out->end(), m_data + m_pos, m_data + m_pos + length);
                for (size_t i = 0; i < length; i++)
                    at->push_back(m_pos + i);
            }
            m_pos += length;
        }
    }
    size_t Pos() const { return m_pos; }
    unsigned char At(size_t pos) const { return m_data[pos]; }
private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Decodes the compressed pixels of one image without keeping them: each
// code must be one the decoder knows at that point, the table must be
// cleared before it overflows, and the data must end with its end code
// after exactly `pixels` pixels. Gives the number of bytes up to the one
// that completes the pixels, or 0 when the data is not sound.
size_t LzwSound(const std::vector<unsigned char>& data, unsigned int minSize, size_t pixels)
{
    if (minSize < 2 || minSize > 8)
        return 0;
    const unsigned int clear = 1u << minSize;
    const unsigned int end = clear + 1;
    // Length of the string of every code in the table.
    std::vector<uint32_t> length(4096, 1);
    unsigned int codeSize = minSize + 1;
    unsigned int next = end + 1;
    int previous = -1;
    size_t produced = 0;
    size_t complete = 0;
    size_t bitPos = 0;
    const size_t bits = data.size() * 8;
    for (;;)
    {
        if (bits - bitPos < codeSize)
            return 0;   // no end code
        unsigned int code = 0;
        for (unsigned int i = 0; i < codeSize; i++, bitPos++)
            code |= ((data[bitPos / 8] >> (bitPos % 8)) & 1u) << i;

        if (code == clear)
        {
            codeSize = minSize + 1;
            next = end + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            return produced == pixels ? complete : 0;

        uint32_t stringLength;
        if (previous < 0)
        {
            // The first code after a clear is a single pixel.
            if (code >= clear)
                return 0;
            stringLength = 1;
        }
        else
        {
            if (code < next)
                stringLength = code < clear ? 1 : length[code];
            else if (code == next)
                stringLength = length[size_t(previous)] + 1;
            else
                return 0;
            if (next >= 4096)
                return 0;   // the table is full and was not cleared
            length[next] = length[size_t(previous)] + 1;
            next++;
            if (next == (1u << codeSize) && codeSize < 12)
                codeSize++;
        }
        produced += stringLength;
        if (produced > pixels)
            return 0;
        if (produced == pixels && complete == 0)
            complete = (bitPos + 7) / 8;
        previous = int(code);
    }
}

} // namespace

bool CGifCheck::IsSound(const unsigned char* data, size_t size)
{
    if (!data || size < 13)
        return false;
    if (memcmp(data, "GIF87a", 6) != 0 && memcmp(data, "GIF89a", 6) != 0)
        return false;
    Reader in(data, size);
    in.Skip(6);
    unsigned int width, height, flags, background, aspect;
    if (!in.Word(width) || !in.Word(height) || !in.Byte(flags) || !in.Byte(background) ||
        !in.Byte(aspect))
        return false;
    if (width == 0 || height == 0 || size_t(width) * height > MaxScreenPixels)
        return false;
    if ((flags & 0x80) && !in.Skip(3 * (size_t(2) << (flags & 7))))
        return false;

    size_t images = 0;
    size_t totalPixels = 0;
    std::vector<unsigned char> compressed;
    std::vector<size_t> where;
    for (;;)
    {
        unsigned int type;
        if (!in.Byte(type))
            return false;   // no trailer: cut off
        if (type == 0x3B)
            return images > 0;
        if (type == 0x21)
        {
            unsigned int label;
            if (!in.Byte(label))
                return false;
            if (label == 0xF9)
            {
                // Graphic control: one block of four bytes.
                unsigned int blockSize, terminator;
                if (!in.Byte(blockSize) || blockSize != 4 || !in.Skip(4) || !in.Byte(terminator) ||
                    terminator != 0)
                    return false;
            }
            else if (!in.SubBlocks(nullptr, nullptr))
                return false;
            continue;
        }
        if (type != 0x2C)
            return false;

        unsigned int left, top, w, h, imageFlags, minSize;
        if (!in.Word(left) || !in.Word(top) || !in.Word(w) || !in.Word(h) || !in.Byte(imageFlags))
            return false;
        if (w == 0 || h == 0 || left + w > width || top + h > height)
            return false;
        if ((imageFlags & 0x80) && !in.Skip(3 * (size_t(2) << (imageFlags & 7))))
            return false;
        const size_t pixels = size_t(w) * h;
        totalPixels += pixels;
        if (totalPixels > MaxTotalPixels)
            return false;
        compressed.clear();
        where.clear();
        if (!in.Byte(minSize) || !in.SubBlocks(&compressed, &where))
            return false;
        const size_t complete = LzwSound(compressed, minSize, pixels);
        if (complete == 0)
            return false;
        // The toolkit's decoder stops reading as soon as the pixels are
        // complete and takes every byte after that up to the end of the data
        // for the start of a block: none of them may look like one.
        for (size_t pos = where[complete - 1] + 1; pos < in.Pos(); pos++)
        {
            const unsigned char byte = in.At(pos);
            if (byte == 0x21 || byte == 0x2C || byte == 0x3B)
                return false;
        }
        images++;
    }
}
