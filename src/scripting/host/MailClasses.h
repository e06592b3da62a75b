#pragma once

namespace vd::script {

class ScriptHost;

// The mail classes scripts know from the networking library, over SmtpClient:
//   M := TIdMessage.Create(nil); M.From.Address := 'ventas@acme.cl';
//   M.Recipients.EMailAddresses := 'ana@acme.cl, luis@acme.cl'; M.Subject := '...';
//   M.Body.Add('...'); TIdAttachmentFile.Create(M.MessageParts, '/tmp/informe.pdf');
//   S := TIdSMTP.Create(nil); S.Host := 'smtp.acme.cl'; S.Connect; S.Send(M); S.Disconnect;
// TIdPOP3 carries its connection properties. SMTP failures raise EIdException.
class MailClasses {
 public:
  static void registerIn(ScriptHost& host);
};

}  // namespace vd::script
