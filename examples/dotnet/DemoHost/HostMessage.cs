using System;
using NUVTradeInterface;

namespace NuvtradeDemo
{
    /// <summary>A host message cut into what the demo looks at.</summary>
    public sealed class HostMessage
    {
        public string Type = "";
        public string LocalSystemCode = "";
        public string Result = "";
        public bool Failure;  // layout B: the command's header closed by '&'
        public string[] Body = Array.Empty<string>();

        public static HostMessage Parse(string text)
        {
            var m = new HostMessage();
            string header = text;
            int end = text.IndexOf('\u0001');
            if (end >= 0)
            {
                header = text[..end];
                string body = text[(end + 1)..];
                if (body.Length > 0) m.Body = body.Split('@');
            }
            else if (text.EndsWith('&'))
            {
                m.Failure = true;
                header = text[..^1];
            }
            string[] fields = header.Split('@');
            if (fields.Length > 0) m.Type = fields[0];
            if (fields.Length > 1) m.LocalSystemCode = fields[1];
            if (fields.Length > 4) m.Result = fields[4];
            return m;
        }

        /// <summary>The exchange order number an order or cancel report carries, or "".</summary>
        public string OrderSysID()
        {
            if (Type == HostCodes.MessageOrder && Body.Length == HostCodes.OrderBodyFields) return Body[4];
            if (Type == HostCodes.MessageCancel && Body.Length == HostCodes.CancelBodyFields) return Body[3];
            return "";
        }
    }
}
