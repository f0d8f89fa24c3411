using System;
using System.Text;

namespace NUVTradeInterface
{
    // Host strings as the C interface takes them: UTF-8 bytes and their length.
    internal static class Utf8Text
    {
        // The string's UTF-8 bytes and a NUL after them, so even an empty
        // string has a buffer to point to; the length leaves the NUL out.
        internal static byte[] Of(string text, string parameterName)
        {
            ArgumentNullException.ThrowIfNull(text, parameterName);
            byte[] bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
            Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
            return bytes;
        }

        internal static nuint LengthOf(byte[] bytes) => (nuint)(bytes.Length - 1);
    }
}
